// TTabModel: what QNimbTabBar keeps of its tabs beside the strip, and QTabBar's rules for the
// current tab, in one place.
//
// The strip has its own rules: AddTab selects the new tab, and DeleteTab keeps the selected
// number, so a tab closed before the selected one hands the selection to the next tab. A Qt
// program expects QTabBar's: inserting keeps the current tab, removing it selects the tab that
// selectionBehaviorOnRemove names, removing one before it keeps it (at its new index), and
// currentChanged comes whenever the current index or tab changes, except for the shift of an
// insertion. The model follows the strip's tabs by item, so tabs that move, or leave and come
// through the strip's own paths, keep their records; and it puts the strip's selection where
// QTabBar's rules say, quietly, so the bar reports each change once.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <vector>

namespace nimb {

class TNimbTabs;
class TTNimbItem;

// A tab as the bar knows it, beside the strip's own item.
struct TQtTab {
    const TTNimbItem* Item = nullptr; // compared, never read through: it may be gone
    QVariant Data;
    QString WhatsThis;
    QColor TextColor; // invalid: the bar's text colour
    QString AccessibleName;
    QIcon Icon;
    const TTNimbItem* Last = nullptr; // the tab current before this one became current
    QPointer<QWidget> Buttons[2];     // the program's widgets, left and right (setTabButton)
    QPointer<QAbstractButton> Close;  // tabButton's answer for the close side, made when asked
};

class TTabModel {
  public:
    // Which tab becomes current when the current one is removed (QTabBar::SelectionBehavior).
    enum ERule { rlLeft, rlRight, rlPrevious };

    explicit TTabModel(TNimbTabs* Strip) : FStrip(Strip) {}

    // Brings the records into the strip's order: new tabs get empty records, tabs that left
    // are forgotten (and with them every history entry that names them).
    void Sync();
    // The strip is about to delete tab Index (0-based, a tab of it): its record goes now, and
    // until the deletion is over the strip's selected number counts the tabs without it.
    void Deleting(int Index);
    // Decides the current tab after the strip changed its tabs or its selection and puts the
    // strip's selection there; answers whether currentChanged is due. Chosen: the strip
    // selected a tab itself (a click, a key, SetSelectedTab), which stands unless tabs went
    // in the same step. Inserting: only a tab was inserted, whose shift of the current index
    // QTabBar does not report.
    bool Resolve(bool Chosen, bool Inserting);
    // The strip's deletion announced by Deleting is over, whatever the strip's count says.
    void DeletionOver() {
        FDying = nullptr;
        FDyingIndex = -1;
    }

    // The records, in the strip's order once Sync has run.
    int Count() const { return int(FTabs.size()); }
    // The record of the strip's tab Item, which the strip holds at Index (0-based), brought up
    // to date first when needed; none for a tab being deleted.
    TQtTab* Find(const TTNimbItem* Item, int Index);
    // The position of Item among the records, or -1.
    int IndexOf(const TTNimbItem* Item) const;

    // The current tab as last reported, and its index (-1 for none).
    int CurrentIndex() const { return FCurrentIndex; }
    ERule Rule = rlRight;
    // Above 0 while the bar sets the strip's selection itself: the strip's OnTabChange is its
    // own echo then.
    int Quiet = 0;

  private:
    // The strip's tabs as the records count them: without a tab that is being deleted.
    int StripCount() const;
    const TTNimbItem* StripItem(int Index) const;
    void CheckDeleting();
    // Tab Item left from position At (in the order without it).
    void Forget(const TTNimbItem* Item, const TTNimbItem* ItsLast, int At);

    TNimbTabs* FStrip;
    std::vector<TQtTab> FTabs;
    const TTNimbItem* FCurrent = nullptr; // compared, never read through
    int FCurrentIndex = -1;
    bool FRemoved = false;     // tabs left since the last Resolve
    bool FCurrentGone = false; // the current tab was among them
    int FGoneAt = -1;          // where it stood, counted without it
    const TTNimbItem* FGoneLast = nullptr;
    const TTNimbItem* FDying = nullptr; // being deleted by the strip
    int FDyingIndex = -1;
};

} // namespace nimb
