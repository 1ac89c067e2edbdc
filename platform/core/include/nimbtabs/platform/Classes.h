/// \file
/// The component core: exceptions, persistent objects, components with owners and free
/// notification, and collections of items with an update count.
//
// Sections:
//   1. Exceptions and string helpers
//   2. Small sets of enumeration values
//   3. TObject, TPersistent
//   4. TComponent
//   5. TCollectionItem, TCollection
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <nimbtabs/platform/Export.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace nimb {

// ---------------------------------------------------------------------------------------------
// 1. Exceptions and string helpers
// ---------------------------------------------------------------------------------------------

/// The root of every error the framework raises. The message is what the application object
/// shows to the user.
class NIMB_API Exception : public std::exception {
  public:
    /// Makes an exception that shows Message to the user.
    explicit Exception(std::string Message) : FMessage(std::move(Message)) {}
    /// The text shown to the user, as it was raised.
    const std::string& Message() const { return FMessage; }
    /// The message, for code that catches std::exception.
    const char* what() const noexcept override { return FMessage.c_str(); }
    /// The name of the exception's class, which error reports and tests name it by.
    virtual const char* ClassName() const { return "Exception"; }

  private:
    std::string FMessage;
};

/// Declares exception class Name, derived from Base, with Base's constructors and a ClassName
/// that answers "Name".
#define NIMB_DECLARE_EXCEPTION(Name, Base)                                                         \
    class NIMB_API Name : public Base {                                                            \
      public:                                                                                      \
        using Base::Base;                                                                          \
        const char* ClassName() const override { return #Name; }                                   \
    };

/// A list or collection was given an index it does not hold ("List index out of bounds (%d)").
NIMB_DECLARE_EXCEPTION(EListError, Exception)
/// Text or a value could not be converted to what was asked for, such as a number.
NIMB_DECLARE_EXCEPTION(EConvertError, Exception)
/// A graphic's data or file is malformed or cannot be read or written; the message names the
/// file and the problem.
NIMB_DECLARE_EXCEPTION(EInvalidGraphic, Exception)
/// A call that cannot be carried out in the object's present state.
NIMB_DECLARE_EXCEPTION(EInvalidOperation, Exception)
/// A form resource cannot be read; the message names the line.
NIMB_DECLARE_EXCEPTION(EReadError, Exception)

/// Formats as printf does, into a std::string, for the framework's message templates.
NIMB_API std::string Format(const char* Fmt, ...) __attribute__((format(printf, 1, 2)));

/// Parses a whole decimal integer (optional sign, optional surrounding blanks as the classic
/// runtime allows); anything else raises EConvertError "'%s' is not a valid integer value".
NIMB_API int StrToInt(const std::string& S);
/// Value in decimal, with a minus sign when it is negative.
NIMB_API std::string IntToStr(int64_t Value);

// ---------------------------------------------------------------------------------------------
// 2. Small sets of enumeration values
// ---------------------------------------------------------------------------------------------

/// A set of up to 32 values of an enumeration whose values are 0, 1, 2, ...
template <typename E> class TSet {
  public:
    /// The empty set.
    constexpr TSet() = default;
    /// The set of the values listed: TAnchors{akLeft, akTop}.
    constexpr TSet(std::initializer_list<E> Values) {
        for (E V : Values)
            FBits |= Bit(V);
    }
    /// Whether V is in the set.
    constexpr bool Contains(E V) const { return (FBits & Bit(V)) != 0; }
    /// Adds V to the set.
    constexpr void Include(E V) { FBits |= Bit(V); }
    /// Takes V out of the set.
    constexpr void Exclude(E V) { FBits &= ~Bit(V); }
    /// Whether the set holds no value.
    constexpr bool Empty() const { return FBits == 0; }
    /// Two sets are equal when they hold the same values.
    constexpr bool operator==(const TSet&) const = default;

  private:
    static constexpr uint32_t Bit(E V) { return uint32_t(1) << static_cast<unsigned>(V); }
    uint32_t FBits = 0;
};

/// A modifier key or pointer button held during an input event; ssDouble marks the second press
/// of a double click.
enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
/// The modifier keys and pointer buttons held with an input event, carried from the screen that
/// reported it to the control that handles it.
using TShiftState = TSet<TShiftStateFlag>;

// ---------------------------------------------------------------------------------------------
// 3. TObject, TPersistent
// ---------------------------------------------------------------------------------------------

/// The root of the framework's class tree: an object that knows the name of its class and is
/// never copied by value.
class NIMB_API TObject {
  public:
    virtual ~TObject() = default;
    /// The name of the object's class ("TNimbTabs"), by which the form reader, the property
    /// registry and error messages know it.
    virtual const char* ClassName() const { return "TObject"; }

  protected:
    /// Only derived classes make objects.
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
};

/// The class name of an object, or "nil" for none, as assignment errors name them.
NIMB_API const char* ClassNameOf(const TObject* Object);

/// An object that can copy another of a related class (Assign) and that a form resource can
/// store and set through its published properties.
class NIMB_API TPersistent : public TObject {
  public:
    const char* ClassName() const override { return "TPersistent"; }

    /// Copies Source into this object. The default asks Source to copy itself into this one
    /// (AssignTo), which by default refuses with EConvertError "Cannot assign a %s to a %s".
    virtual void Assign(const TPersistent* Source);

    /// The object that owns this one for naming purposes (the designer's path to it).
    virtual TPersistent* GetOwner() const { return nullptr; }

  protected:
    /// Copies this object into Dest, for an Assign that Dest's class does not handle itself;
    /// the default refuses through AssignError.
    virtual void AssignTo(TPersistent* Dest) const;
    /// Raises EConvertError "Cannot assign a %s to a %s" for Source and this object.
    [[noreturn]] void AssignError(const TPersistent* Source) const;
};

// ---------------------------------------------------------------------------------------------
// 4. TComponent
// ---------------------------------------------------------------------------------------------

/// A passing state of a component, kept in its ComponentState: csLoading until its Loaded
/// runs after a form resource was read, csReading while the reader sets its properties,
/// csWriting while they are written out, csDestroying while it is being destroyed, csDesigning
/// while a designer edits it rather than a program running it.
enum TComponentStateFlag { csLoading, csReading, csWriting, csDestroying, csDesigning };
/// The states a component is in.
using TComponentState = TSet<TComponentStateFlag>;

/// What happened to the component a Notification is about: opInsert when it was inserted,
/// opRemove when it is being removed or destroyed.
enum TOperation { opInsert, opRemove };

/// A component is owned by another component (its Owner), which frees it. Components that
/// refer to each other ask for free notification, so that a reference is dropped when the
/// component it names is destroyed.
class NIMB_API TComponent : public TPersistent {
  public:
    /// Makes a component owned by AOwner, which frees it; none leaves it to the caller.
    explicit TComponent(TComponent* AOwner);
    /// Frees every component this one owns and tells those that asked for free notification.
    ~TComponent() override;
    const char* ClassName() const override { return "TComponent"; }

    /// The component that frees this one, or none.
    TComponent* Owner() const { return FOwner; }
    /// The name the form resource or the program gave the component; FindComponent finds it by
    /// it.
    const std::string& Name() const { return FName; }
    /// Renames the component.
    void SetName(const std::string& Value) { FName = Value; }
    /// A number free for the program's own use; the framework never reads it.
    int Tag() const { return FTag; }
    /// Sets the program's number.
    void SetTag(int Value) { FTag = Value; }

    /// How many components this one owns.
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    /// An owned component, by its position among them.
    TComponent* Components(int Index) const { return FComponents.at(Index); }
    /// The owned component of that name (case-insensitive), or none.
    TComponent* FindComponent(const std::string& AName) const;

    /// The passing states the component is in (loading, reading, destroying, ...).
    const TComponentState& ComponentState() const { return FComponentState; }
    /// The form reader and designer switch these states around the work they do.
    void SetComponentStateFlag(TComponentStateFlag Flag, bool On);

    /// Asks to be told (through Notification with opRemove) when AComponent is destroyed, and
    /// tells AComponent the same about this one.
    void FreeNotification(TComponent* AComponent);
    /// Withdraws a FreeNotification request, in both directions.
    void RemoveFreeNotification(TComponent* AComponent);

    /// Called once everything a form stores has been read, references included.
    virtual void Loaded();
    /// The form reader read this component inside Value's object: a component that belongs in
    /// such an enclosing one takes it as its parent here (a control on a windowed control, a
    /// menu item in its menu). The default stays where it is; a component that can live only
    /// inside a certain kind of component raises for any other.
    virtual void SetParentComponent(TComponent* Value);

    TPersistent* GetOwner() const override { return FOwner; }

  protected:
    /// AComponent is being inserted or removed. The default forwards the notice to every
    /// owned component, so siblings learn of each other's destruction.
    virtual void Notification(TComponent* AComponent, TOperation Operation);

  private:
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);

    TComponent* FOwner = nullptr;
    std::string FName;
    int FTag = 0;
    TComponentState FComponentState;
    std::vector<TComponent*> FComponents;   // owned, freed by the destructor
    std::vector<TComponent*> FFreeNotifies; // told when this component goes, in both directions
};

/// A component class as the designer's palette and the form reader know it: its name and how
/// to create one with an owner.
struct NIMB_API TComponentClass {
    /// The class name a form resource names it by ("TLabel").
    const char* Name;
    /// Makes a component of the class with the owner given.
    TComponent* (*Create)(TComponent* AOwner);
};

/// The TComponentClass of C++ class T under the name Name, for RegisterClasses and
/// RegisterComponents.
template <typename T> TComponentClass ComponentClassOf(const char* Name) {
    return {Name, [](TComponent* AOwner) -> TComponent* { return new T(AOwner); }};
}

/// Puts classes on a page of the designer's palette.
NIMB_API void RegisterComponents(const std::string& Page,
                                 std::initializer_list<TComponentClass> Classes);
/// The classes registered on Page, in the order they were registered.
NIMB_API std::vector<TComponentClass> PaletteClasses(const std::string& Page);

/// Makes classes known by name to the form reader, which creates the components a form
/// resource describes from them. Registering a name again replaces its class.
NIMB_API void RegisterClasses(std::initializer_list<TComponentClass> Classes);
/// The registered class of that name (case-insensitive), or none. The answer stays valid
/// until the next registration.
NIMB_API const TComponentClass* GetClass(const std::string& Name);

// ---------------------------------------------------------------------------------------------
// 5. TCollectionItem, TCollection
// ---------------------------------------------------------------------------------------------

class TCollection;
class TCollectionItem;

/// The class of the items a collection creates: its name, its constructor and a test for
/// membership, so that a collection refuses items of any other class.
struct NIMB_API TCollectionItemClass {
    /// The item class's name, for error messages.
    const char* Name;
    /// Makes an item of the class in the collection given.
    TCollectionItem* (*Create)(TCollection* Collection);
    /// Whether an item is of the class (or derives from it).
    bool (*Is)(const TCollectionItem* Item);
};

/// The TCollectionItemClass of C++ class T under the name Name, for a collection's constructor.
template <typename T> TCollectionItemClass CollectionItemClassOf(const char* Name) {
    return {Name, [](TCollection* C) -> TCollectionItem* { return new T(C); },
            [](const TCollectionItem* I) { return dynamic_cast<const T*>(I) != nullptr; }};
}

/// One item of a TCollection, such as a tab of a strip. The collection owns it; an item moves
/// between collections or to another place in its own through SetCollection and SetIndex.
class NIMB_API TCollectionItem : public TPersistent {
  public:
    /// Appends the new item to Collection (when given), which may call the collection's
    /// Update hook.
    explicit TCollectionItem(TCollection* Collection);
    /// Takes the item out of its collection, which calls its Update hook unless the
    /// collection is inside BeginUpdate / EndUpdate or being destroyed.
    ~TCollectionItem() override;
    const char* ClassName() const override { return "TCollectionItem"; }

    /// The collection that holds the item, or none.
    TCollection* Collection() const { return FCollection; }
    /// Moves the item to the end of another collection (none takes it out of its own);
    /// EInvalidOperation when that collection holds items of another class.
    virtual void SetCollection(TCollection* Value);
    /// The item's position in its collection, 0 first; -1 outside a collection.
    int Index() const;
    /// Moves the item to position Value in its collection, shifting the items in between;
    /// EListError for a position the collection does not have.
    virtual void SetIndex(int Value);
    /// A number that identifies the item within its collection, unlike its Index, however
    /// the items move: items are numbered from 0 up in the order they joined the collection.
    int ID() const { return FID; }
    /// The name the designer shows for the item; the class name by default.
    virtual std::string GetDisplayName() const { return ClassName(); }
    TPersistent* GetOwner() const override;

  protected:
    /// Tells the collection that this item changed; with AllItems true the collection's Update
    /// hook runs with no item (while its update count is 0).
    void Changed(bool AllItems);

  private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    int FID = 0;
};

/// An ordered list of items of one class that it owns, with an update count that holds back
/// its Update hook while a batch of changes is made.
class NIMB_API TCollection : public TPersistent {
  public:
    /// Makes an empty collection of items of ItemClass.
    explicit TCollection(TCollectionItemClass ItemClass);
    /// Frees every item without calling the Update hook.
    ~TCollection() override;
    const char* ClassName() const override { return "TCollection"; }

    /// Creates an item of the item class and appends it.
    TCollectionItem* Add();
    /// Creates an item of the item class and moves it to Index.
    TCollectionItem* Insert(int Index);
    /// Removes and frees the item at Index.
    void Delete(int Index);
    /// Frees every item, then runs the Update hook once.
    void Clear();
    /// How many items the collection holds.
    int Count() const { return static_cast<int>(FItems.size()); }
    /// The item at Index; EListError "List index out of bounds (%d)" outside 0 .. Count - 1.
    /// Inline: the strip's hit test and painting ask for items on every pointer move.
    TCollectionItem* GetItem(int Index) const {
        if (static_cast<size_t>(Index) >= FItems.size())
            IndexError(Index);
        return FItems[Index];
    }

    /// Holds back the Update hook until the matching EndUpdate; the calls nest.
    virtual void BeginUpdate();
    /// Closes a BeginUpdate; the last one runs the Update hook once for everything changed.
    virtual void EndUpdate();
    /// How many BeginUpdate calls are still open.
    int UpdateCount() const { return FUpdateCount; }

    /// Clears this collection, then adds one item per item of Source and asks it to copy
    /// that item. The update count is closed again if an item refuses.
    void Assign(const TPersistent* Source) override;

    /// The class of the items the collection makes and accepts.
    const TCollectionItemClass& ItemClass() const { return FItemClass; }
    /// The ID the next item to join the collection gets: an item whose ID is this or more
    /// joined after it was read.
    int NextID() const { return FNextID; }

  protected:
    /// The hook a derived collection uses to react to changes. Item is the changed item, or
    /// none when the collection as a whole changed.
    virtual void Update(TCollectionItem* Item);
    /// Runs Update with no item while the update count is 0.
    void Changed();
    /// Validates a stored index for operations that take one.
    void CheckIndex(int Index) const;

  private:
    friend class TCollectionItem;
    [[noreturn]] void IndexError(int Index) const;
    void InsertItem(TCollectionItem* Item);
    void RemoveItem(TCollectionItem* Item);

    TCollectionItemClass FItemClass;
    std::vector<TCollectionItem*> FItems; // owned
    int FUpdateCount = 0;
    int FNextID = 0;
};

} // namespace nimb
