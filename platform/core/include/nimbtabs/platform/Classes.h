// The component core: exceptions, persistent objects, components with owners and free
// notification, and collections of items with an update count.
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

// The root of every error the framework raises. The message is what the application object
// shows to the user.
class NIMB_API Exception : public std::exception {
  public:
    explicit Exception(std::string Message) : FMessage(std::move(Message)) {}
    const std::string& Message() const { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }
    virtual const char* ClassName() const { return "Exception"; }

  private:
    std::string FMessage;
};

#define NIMB_DECLARE_EXCEPTION(Name, Base)                                                         \
    class NIMB_API Name : public Base {                                                            \
      public:                                                                                      \
        using Base::Base;                                                                          \
        const char* ClassName() const override { return #Name; }                                   \
    };

NIMB_DECLARE_EXCEPTION(EListError, Exception)
NIMB_DECLARE_EXCEPTION(EConvertError, Exception)
NIMB_DECLARE_EXCEPTION(EInvalidGraphic, Exception)
NIMB_DECLARE_EXCEPTION(EInvalidOperation, Exception)
NIMB_DECLARE_EXCEPTION(EReadError, Exception)

// printf-style formatting into a std::string, for the framework's message templates.
NIMB_API std::string Format(const char* Fmt, ...) __attribute__((format(printf, 1, 2)));

// Parses a whole decimal integer (optional sign, optional surrounding blanks as the classic
// runtime allows); anything else raises EConvertError "'%s' is not a valid integer value".
NIMB_API int StrToInt(const std::string& S);
NIMB_API std::string IntToStr(int64_t Value);

// ---------------------------------------------------------------------------------------------
// 2. Small sets of enumeration values
// ---------------------------------------------------------------------------------------------

// A set of up to 32 values of an enumeration whose values are 0, 1, 2, ...
template <typename E> class TSet {
  public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> Values) {
        for (E V : Values)
            FBits |= Bit(V);
    }
    constexpr bool Contains(E V) const { return (FBits & Bit(V)) != 0; }
    constexpr void Include(E V) { FBits |= Bit(V); }
    constexpr void Exclude(E V) { FBits &= ~Bit(V); }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr bool operator==(const TSet&) const = default;

  private:
    static constexpr uint32_t Bit(E V) { return uint32_t(1) << static_cast<unsigned>(V); }
    uint32_t FBits = 0;
};

// The modifier keys and pointer buttons held with an input event, from the screen that
// reported it to the control that handles it.
enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag>;

// ---------------------------------------------------------------------------------------------
// 3. TObject, TPersistent
// ---------------------------------------------------------------------------------------------

class NIMB_API TObject {
  public:
    virtual ~TObject() = default;
    virtual const char* ClassName() const { return "TObject"; }

  protected:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
};

// The class name of an object, or "nil" for none, as assignment errors name them.
NIMB_API const char* ClassNameOf(const TObject* Object);

class NIMB_API TPersistent : public TObject {
  public:
    const char* ClassName() const override { return "TPersistent"; }

    // Copies Source into this object. The default asks Source to copy itself into this one
    // (AssignTo), which by default refuses with EConvertError "Cannot assign a %s to a %s".
    virtual void Assign(const TPersistent* Source);

    // The object that owns this one for naming purposes (the designer's path to it).
    virtual TPersistent* GetOwner() const { return nullptr; }

  protected:
    virtual void AssignTo(TPersistent* Dest) const;
    [[noreturn]] void AssignError(const TPersistent* Source) const;
};

// ---------------------------------------------------------------------------------------------
// 4. TComponent
// ---------------------------------------------------------------------------------------------

enum TComponentStateFlag { csLoading, csReading, csWriting, csDestroying, csDesigning };
using TComponentState = TSet<TComponentStateFlag>;

enum TOperation { opInsert, opRemove };

// A component is owned by another component (its Owner), which frees it. Components that
// refer to each other ask for free notification, so that a reference is dropped when the
// component it names is destroyed.
class NIMB_API TComponent : public TPersistent {
  public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    const char* ClassName() const override { return "TComponent"; }

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value) { FName = Value; }
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int Index) const { return FComponents.at(Index); }
    TComponent* FindComponent(const std::string& AName) const;

    const TComponentState& ComponentState() const { return FComponentState; }
    // The form reader and designer switch these states around the work they do.
    void SetComponentStateFlag(TComponentStateFlag Flag, bool On);

    // Asks to be told (through Notification with opRemove) when AComponent is destroyed, and
    // tells AComponent the same about this one.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // Called once everything a form stores has been read, references included.
    virtual void Loaded();
    // The form reader read this component inside Value's object: a component that belongs in
    // such an enclosing one takes it as its parent here (a control on a windowed control, a
    // menu item in its menu). The default stays where it is; a component that can live only
    // inside a certain kind of component raises for any other.
    virtual void SetParentComponent(TComponent* Value);

    TPersistent* GetOwner() const override { return FOwner; }

  protected:
    // AComponent is being inserted or removed. The default forwards the notice to every
    // owned component, so siblings learn of each other's destruction.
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

// A component class as the designer's palette and the form reader know it: its name and how
// to create one with an owner.
struct NIMB_API TComponentClass {
    const char* Name;
    TComponent* (*Create)(TComponent* AOwner);
};

template <typename T> TComponentClass ComponentClassOf(const char* Name) {
    return {Name, [](TComponent* AOwner) -> TComponent* { return new T(AOwner); }};
}

// Puts classes on a page of the designer's palette.
NIMB_API void RegisterComponents(const std::string& Page,
                                 std::initializer_list<TComponentClass> Classes);
// The classes registered on Page, in the order they were registered.
NIMB_API std::vector<TComponentClass> PaletteClasses(const std::string& Page);

// Makes classes known by name to the form reader, which creates the components a form
// resource describes from them. Registering a name again replaces its class.
NIMB_API void RegisterClasses(std::initializer_list<TComponentClass> Classes);
// The registered class of that name (case-insensitive), or none. The answer stays valid
// until the next registration.
NIMB_API const TComponentClass* GetClass(const std::string& Name);

// ---------------------------------------------------------------------------------------------
// 5. TCollectionItem, TCollection
// ---------------------------------------------------------------------------------------------

class TCollection;
class TCollectionItem;

// The class of the items a collection creates: its name, its constructor and a test for
// membership, so that a collection refuses items of any other class.
struct NIMB_API TCollectionItemClass {
    const char* Name;
    TCollectionItem* (*Create)(TCollection* Collection);
    bool (*Is)(const TCollectionItem* Item);
};

template <typename T> TCollectionItemClass CollectionItemClassOf(const char* Name) {
    return {Name, [](TCollection* C) -> TCollectionItem* { return new T(C); },
            [](const TCollectionItem* I) { return dynamic_cast<const T*>(I) != nullptr; }};
}

class NIMB_API TCollectionItem : public TPersistent {
  public:
    // Appends the new item to Collection (when given), which may call the collection's
    // Update hook.
    explicit TCollectionItem(TCollection* Collection);
    // Takes the item out of its collection, which calls its Update hook unless the
    // collection is inside BeginUpdate / EndUpdate or being destroyed.
    ~TCollectionItem() override;
    const char* ClassName() const override { return "TCollectionItem"; }

    TCollection* Collection() const { return FCollection; }
    virtual void SetCollection(TCollection* Value);
    int Index() const;
    virtual void SetIndex(int Value);
    int ID() const { return FID; }
    virtual std::string GetDisplayName() const { return ClassName(); }
    TPersistent* GetOwner() const override;

  protected:
    // Tells the collection that this item changed; with AllItems true the collection's Update
    // hook runs with no item (while its update count is 0).
    void Changed(bool AllItems);

  private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    int FID = 0;
};

class NIMB_API TCollection : public TPersistent {
  public:
    explicit TCollection(TCollectionItemClass ItemClass);
    // Frees every item without calling the Update hook.
    ~TCollection() override;
    const char* ClassName() const override { return "TCollection"; }

    // Creates an item of the item class and appends it.
    TCollectionItem* Add();
    // Creates an item of the item class and moves it to Index.
    TCollectionItem* Insert(int Index);
    // Removes and frees the item at Index.
    void Delete(int Index);
    void Clear();
    int Count() const { return static_cast<int>(FItems.size()); }
    // The item at Index; EListError "List index out of bounds (%d)" outside 0 .. Count - 1.
    TCollectionItem* GetItem(int Index) const;

    virtual void BeginUpdate();
    virtual void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // Clears this collection, then adds one item per item of Source and asks it to copy
    // that item. The update count is closed again if an item refuses.
    void Assign(const TPersistent* Source) override;

    const TCollectionItemClass& ItemClass() const { return FItemClass; }

  protected:
    // The hook a derived collection uses to react to changes. Item is the changed item, or
    // none when the collection as a whole changed.
    virtual void Update(TCollectionItem* Item);
    // Runs Update with no item while the update count is 0.
    void Changed();
    // Validates a stored index for operations that take one.
    void CheckIndex(int Index) const;

  private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* Item);
    void RemoveItem(TCollectionItem* Item);

    TCollectionItemClass FItemClass;
    std::vector<TCollectionItem*> FItems; // owned
    int FUpdateCount = 0;
    int FNextID = 0;
};

} // namespace nimb
