// The component core: assignment errors, ownership, free notification, collections and their
// update hook, StrToInt.
#include <nimbtabs/platform/Classes.h>
#include <nimbtabs/platform/Graphics.h>

#include <gtest/gtest.h>

#include <memory>

using namespace nimb;

namespace {

// An item with no copy of its own, as the base classes leave it.
class TPlainItem : public TCollectionItem {
  public:
    using TCollectionItem::TCollectionItem;
    // The name the assignment error quotes for both source and target.
    const char* ClassName() const override { return "TPlainItem"; }
    using TCollectionItem::Changed;
};

// Adds nothing; it only has to be a different class from the one TSpyCollection accepts.
class TOtherItem : public TCollectionItem {
  public:
    using TCollectionItem::TCollectionItem;
};

// Records every call of the update hook.
class TSpyCollection : public TCollection {
  public:
    // The item class fixes what Add creates, which is what makes the tests' casts to TPlainItem
    // valid.
    TSpyCollection() : TCollection(CollectionItemClassOf<TPlainItem>("TPlainItem")) {}
    std::vector<TCollectionItem*> Calls;

  protected:
    // A null Item means the collection changed as a whole; otherwise it is the one item that
    // changed.
    void Update(TCollectionItem* Item) override { Calls.push_back(Item); }
};

// An item that counts its own destruction into a counter it does not own.
class TCountedItem : public TCollectionItem {
  public:
    using TCollectionItem::TCollectionItem;
    ~TCountedItem() override {
        if (Freed)
            ++*Freed;
    }
    // Null until a test sets it after Add, so the destructor checks it first. The counter must
    // outlive the item.
    int* Freed = nullptr;
};

// Records every call of the update hook into a log that outlives the collection.
class TLoggingCollection : public TCollection {
  public:
    // The log is borrowed, so the caller must keep it alive longer than the collection.
    explicit TLoggingCollection(std::vector<TCollectionItem*>* Log)
        : TCollection(CollectionItemClassOf<TCountedItem>("TCountedItem")), FLog(Log) {}

  protected:
    void Update(TCollectionItem* Item) override { FLog->push_back(Item); }

  private:
    std::vector<TCollectionItem*>* FLog;
};

// Counts its own destruction and what it was told.
class TWatcher : public TComponent {
  public:
    TWatcher(TComponent* Owner, int* Destroyed) : TComponent(Owner), FDestroyed(Destroyed) {}
    ~TWatcher() override { ++*FDestroyed; }
    // Holds components that were being destroyed when they were recorded: compare these pointers,
    // do not follow them.
    std::vector<TComponent*> Removed;

  protected:
    // The base class handles the notice first so its own bookkeeping still happens. Only removals
    // are recorded.
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove)
            Removed.push_back(AComponent);
    }

  private:
    int* FDestroyed;
};

} // namespace

// Neither call has an assignment to fall back on, so the default one throws. FAIL is reached only
// if it did not, and a null source is named "nil".
TEST(Persistent, DefaultAssignRefusesWithBothClassNames) {
    TSpyCollection C;
    TPlainItem* A = static_cast<TPlainItem*>(C.Add());
    TPlainItem* B = static_cast<TPlainItem*>(C.Add());
    try {
        A->Assign(B);
        FAIL();
    } catch (const EConvertError& E) {
        EXPECT_EQ(E.Message(), "Cannot assign a TPlainItem to a TPlainItem");
    }
    TFont F;
    try {
        F.Assign(nullptr);
        FAIL();
    } catch (const EConvertError& E) {
        EXPECT_EQ(E.Message(), "Cannot assign a nil to a TFont");
    }
}

// Owner holds two components and the first of them holds a third, so the count of 2 covers direct
// children only. Deleting the first destroys two objects, and leaving the scope destroys the last,
// giving 3.
TEST(Component, OwnerFreesWhatItOwns) {
    int Destroyed = 0;
    {
        TComponent Owner(nullptr);
        auto* A = new TWatcher(&Owner, &Destroyed);
        new TWatcher(A, &Destroyed);
        new TWatcher(&Owner, &Destroyed);
        EXPECT_EQ(Owner.ComponentCount(), 2);
        delete A; // frees its own child and leaves its owner's list
        EXPECT_EQ(Destroyed, 2);
        EXPECT_EQ(Owner.ComponentCount(), 1);
    }
    EXPECT_EQ(Destroyed, 3);
}

// Neither component owns the other, so the notice can come only from the FreeNotification
// registration.
TEST(Component, FreeNotificationTellsTheOtherSide) {
    int Destroyed = 0;
    TWatcher Watcher(nullptr, &Destroyed);
    auto* Watched = new TWatcher(nullptr, &Destroyed);
    Watched->FreeNotification(&Watcher);
    // Kept as a number because the pointer's value may not be used after the delete. The cast to
    // TComponent comes first since that is the type the watcher records.
    const auto Address = reinterpret_cast<uintptr_t>(static_cast<TComponent*>(Watched));
    delete Watched;
    ASSERT_EQ(Watcher.Removed.size(), 1u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(Watcher.Removed[0]), Address);

    // Removed again, it is not told.
    auto* Other = new TWatcher(nullptr, &Destroyed);
    Other->FreeNotification(&Watcher);
    Other->RemoveFreeNotification(&Watcher);
    delete Other;
    EXPECT_EQ(Watcher.Removed.size(), 1u);
}

TEST(Component, FindComponentIgnoresCase) {
    TComponent Owner(nullptr);
    auto* C = new TComponent(&Owner);
    C->SetName("Panel1");
    EXPECT_EQ(Owner.FindComponent("panel1"), C);
    EXPECT_EQ(Owner.FindComponent("Panel2"), nullptr);
}

// Outside an update, Add and Changed(true) report null and Changed(false) reports the item.
TEST(Collection, UpdateHookOutsideAndInsideAnUpdate) {
    TSpyCollection C;
    C.Add();
    C.Add();
    EXPECT_EQ(C.Calls, (std::vector<TCollectionItem*>{nullptr, nullptr}));
    C.Calls.clear();

    static_cast<TPlainItem*>(C.GetItem(0))->Changed(true);
    static_cast<TPlainItem*>(C.GetItem(0))->Changed(false);
    EXPECT_EQ(C.Calls, (std::vector<TCollectionItem*>{nullptr, C.GetItem(0)}));
    C.Calls.clear();

    // Updates nest: the first EndUpdate stays silent, and the outermost one reports all three
    // changes as a single null call.
    C.BeginUpdate();
    C.BeginUpdate();
    C.Add();
    C.Delete(0);
    static_cast<TPlainItem*>(C.GetItem(0))->Changed(true);
    C.EndUpdate();
    EXPECT_TRUE(C.Calls.empty());
    C.EndUpdate();
    EXPECT_EQ(C.Calls, (std::vector<TCollectionItem*>{nullptr}));
    C.Calls.clear();

    C.Clear();
    EXPECT_EQ(C.Calls, (std::vector<TCollectionItem*>{nullptr})) << "a clear is one update";
    EXPECT_EQ(C.Count(), 0);
}

// Each item's destructor bumps Freed, so the count proves all three were freed even though the
// collection is gone by then.
TEST(Collection, DestructorFreesItemsWithoutTheHook) {
    // Both records outlive the collection, so they still hold what happened while it died.
    std::vector<TCollectionItem*> Hook;
    int Freed = 0;
    auto C = std::make_unique<TLoggingCollection>(&Hook);
    for (int I = 0; I < 3; ++I)
        static_cast<TCountedItem*>(C->Add())->Freed = &Freed;
    ASSERT_EQ(Hook.size(), 3u) << "the hook runs while the collection lives";
    Hook.clear();
    C.reset();
    EXPECT_EQ(Freed, 3) << "every item freed";
    EXPECT_TRUE(Hook.empty()) << "the hook ran " << Hook.size() << " times on a dying collection";
}

// Inserting at 0 moves A to 1 and B to 2; deleting 1 removes A and moves B back to 1. With two
// items left, index 2 is already out of range.
TEST(Collection, InsertDeleteAndIndex) {
    TSpyCollection C;
    TCollectionItem* A = C.Add();
    TCollectionItem* B = C.Add();
    TCollectionItem* X = C.Insert(0);
    EXPECT_EQ(X->Index(), 0);
    EXPECT_EQ(A->Index(), 1);
    EXPECT_EQ(B->Index(), 2);
    C.Delete(1);
    EXPECT_EQ(C.Count(), 2);
    EXPECT_EQ(C.GetItem(1), B);
    EXPECT_THROW(C.Delete(2), EListError);
    EXPECT_THROW(C.Insert(5), EListError);
}

// Stray lives on the stack, so a refused item must stay out of the list; a collection frees the
// items it holds.
TEST(Collection, RefusesItemsOfAnotherClass) {
    TSpyCollection C;
    TOtherItem Stray(nullptr);
    EXPECT_THROW(Stray.SetCollection(&C), EInvalidOperation);
    EXPECT_EQ(C.Count(), 0);
}

// The old item is cleared, one new item is added, and copying into it throws because TPlainItem
// has no assignment. The update must still be closed on the way out, which yields the single null
// call; a count left above 0 would silence the hook from then on.
TEST(Collection, FailedAssignLeavesOneNewItemAndClosesTheUpdate) {
    TSpyCollection From, To;
    From.Add();
    From.Add();
    To.Add();
    To.Calls.clear();
    EXPECT_THROW(To.Assign(&From), EConvertError);
    EXPECT_EQ(To.Count(), 1);
    EXPECT_EQ(To.UpdateCount(), 0);
    EXPECT_EQ(To.Calls, (std::vector<TCollectionItem*>{nullptr}));
    // An empty collection assigns without error.
    TSpyCollection Empty;
    // With no items to copy, the assignment that throws is never reached and only the clearing
    // remains.
    To.Assign(&Empty);
    EXPECT_EQ(To.Count(), 0);
}

// The limits of a 32-bit int are accepted and one past the upper limit is refused. The 20-digit
// row exceeds 64 bits as well, so parsing into a wider type without an overflow check would not
// pass.
TEST(StrToInt, AcceptsWholeNumbersOnly) {
    struct Row {
        const char* Text;
        bool Valid;
        int Value;
    } Rows[] = {{"120", true, 120},
                {"-10", true, -10},
                {"+5", true, 5},
                {" 7", true, 7},
                {"0", true, 0},
                {"2147483647", true, INT32_MAX},
                {"-2147483648", true, INT32_MIN},
                {"2147483648", false, 0},
                {"", false, 0},
                {"12a", false, 0},
                {"-", false, 0},
                {"1.5", false, 0},
                {"99999999999999999999", false, 0}};
    for (const Row& R : Rows) {
        if (R.Valid) {
            EXPECT_EQ(StrToInt(R.Text), R.Value) << R.Text;
        } else {
            try {
                StrToInt(R.Text);
                // Records the failure and goes on to the remaining rows, where FAIL would leave
                // the test.
                ADD_FAILURE() << R.Text;
            } catch (const EConvertError& E) {
                EXPECT_EQ(E.Message(), Format("'%s' is not a valid integer value", R.Text));
            }
        }
    }
}
