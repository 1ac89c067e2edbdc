/// \file
/// Published properties: what the form reader may set on an object of a given class, by name.
///
/// Each class registers its own published properties once, naming its parent class, so that a
/// lookup walks from an object's dynamic class name (ClassName()) up the chain. A property is
/// one of five kinds:
///   - pkValue: a writer that takes a parsed value (integer, bool, string, enumeration, set,
///    colour, list of strings, binary data)
///   - pkObject: an accessor that returns a sub-object the reader fills in place (Font,
///    Constraints, a skin sheet, a picture); dotted paths go through it
///   - pkCollection: an accessor that returns a collection the reader fills with items
///   - pkEvent: a handler field bound by the handler's name
///   - pkReference: a writer that takes another component of the form, named in the stream
///    and resolved once the whole form has been read
//
// Sections:
//   1. Parsed values
//   2. Property entries and the registry
//   3. Value conversions for writers
//   4. Helpers that declare the common kinds
#pragma once

#include <nimbtabs/platform/Classes.h>
#include <nimbtabs/platform/Export.h>
#include <nimbtabs/platform/Types.h>

#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace nimb {

// ---------------------------------------------------------------------------------------------
// 1. Parsed values
// ---------------------------------------------------------------------------------------------

/// What a parsed property value is: an integer, a quoted string, a bare identifier (True, an
/// enumeration value, a colour or a handler name), a set in brackets, a list in parentheses
/// or binary data in braces.
enum TValueType { vaInteger, vaString, vaIdent, vaSet, vaList, vaBinary };

/// One property value as the form reader parsed it.
struct NIMB_API TValue {
    /// Which of the members below holds the value.
    TValueType Type = vaInteger;
    int64_t Integer = 0;            ///< The number, for vaInteger.
    std::string Text;               ///< The text, for vaString (UTF-8) and vaIdent.
    std::vector<std::string> Names; ///< For vaSet: the identifiers between the brackets.
    std::vector<TValue> Items;      ///< For vaList: the values between the parentheses.
    std::vector<uint8_t> Bytes;     ///< The bytes, for vaBinary.
};

/// Orders names without regard to ASCII case, as the framework compares identifiers.
struct NIMB_API TNameLess {
    /// Whether A comes before B, ASCII case ignored.
    bool operator()(const std::string& A, const std::string& B) const;
};
/// Whether A and B are the same identifier, ASCII case ignored.
NIMB_API bool SameName(const std::string& A, const std::string& B);

/// Event handlers a form offers to its resource, by name. Each entry holds a handler of the
/// exact event type it may be bound to (a TNotifyEvent for OnClick, a TCanAddTabEvent for
/// OnCanAddTab, ...); binding it to an event of another type is an error.
using THandlerTable = std::map<std::string, std::any, TNameLess>;

/// Wraps a method of Object as a handler of event type TEvent, for a handler table:
///
///    {"CheckBox1Click", MethodHandler<TNotifyEvent>(this, &TForm1::CheckBox1Click)}
template <typename TEvent, typename C, typename R, typename... A>
TEvent MethodHandler(C* Object, R (C::*Method)(A...)) {
    return [Object, Method](A... Args) { return (Object->*Method)(std::forward<A>(Args)...); };
}

// ---------------------------------------------------------------------------------------------
// 2. Property entries and the registry
// ---------------------------------------------------------------------------------------------

/// How a published property is set; the file's introduction describes each kind.
enum TPropKind { pkValue, pkObject, pkCollection, pkEvent, pkReference };

/// A published property. Only the member that belongs to its kind is set. Writers raise
/// EReadError (or any framework exception) for a value they cannot take; the form reader adds
/// the line and the property's path.
struct NIMB_API TPropInfo {
    /// The name a form resource sets it by ("MaxTabWidth").
    std::string Name;
    /// How it is set, and so which of the members below is set.
    TPropKind Kind = pkValue;
    std::function<void(TPersistent& Instance, const TValue& Value)> Write; ///< The pkValue writer.
    /// pkObject, pkCollection: the accessor of the sub-object or collection.
    std::function<TPersistent*(TPersistent& Instance)> Get;
    /// pkEvent: stores Handler in the event field, or clears it for an empty Handler. Answers
    /// false, changing nothing, when the handler is of another type than the event.
    std::function<bool(TPersistent& Instance, const std::any& Handler)> Bind;
    /// pkReference: hands the named component (or none, for nil) to the property's writer;
    /// raises EReadError for a component of an unsuitable class.
    std::function<void(TPersistent& Instance, TComponent* Target)> Link;
};

/// Registers the published properties that class ClassName adds to those of ParentName (empty
/// for a class at the top of a chain). Registering a class again keeps its parent unless a
/// new one is given, adds the new properties and replaces those of the same name.
NIMB_API void RegisterProperties(const std::string& ClassName, const std::string& ParentName,
                                 std::vector<TPropInfo> Properties);
/// The property Name (case-insensitive) of class ClassName or of the nearest ancestor that
/// has one; none when the chain has no such property. The answer stays valid until the next
/// registration.
NIMB_API const TPropInfo* FindProperty(const std::string& ClassName, const std::string& Name);
/// Whether ClassName is registered, or derives from Ancestor through registered classes.
NIMB_API bool InheritsFrom(const std::string& ClassName, const std::string& Ancestor);

// ---------------------------------------------------------------------------------------------
// 3. Value conversions for writers
// ---------------------------------------------------------------------------------------------

// Each raises EReadError describing what was expected when Value does not fit.

/// An integer from Min to Max; EReadError when Value is not an integer or out of range.
NIMB_API int64_t ValueToInt(const TValue& Value, int64_t Min, int64_t Max);
/// An integer, or an identifier that Names gives a number; the range applies to both.
NIMB_API int64_t ValueToNamedInt(const TValue& Value,
                                 const std::vector<std::pair<std::string, int64_t>>& Names,
                                 int64_t Min, int64_t Max);
/// True or False (case-insensitive).
NIMB_API bool ValueToBool(const TValue& Value);
/// The text of a quoted string.
NIMB_API const std::string& ValueToString(const TValue& Value);
/// The position of Value's identifier in Names.
NIMB_API int ValueToEnum(const TValue& Value, const std::vector<std::string>& Names);
/// A bit per identifier of the set, bit i for Names[i].
NIMB_API uint32_t ValueToSetBits(const TValue& Value, const std::vector<std::string>& Names);
/// An integer (32-bit, signed or unsigned) or a colour name such as clBtnFace.
NIMB_API TColor ValueToColor(const TValue& Value);
/// The strings of a list in parentheses, every item a quoted string.
NIMB_API std::vector<std::string> ValueToStrings(const TValue& Value);
/// The bytes of binary data in braces.
NIMB_API const std::vector<uint8_t>& ValueToBytes(const TValue& Value);

/// The colour of a name such as clBtnFace (case-insensitive); false for no such name.
NIMB_API bool IdentToColor(const std::string& Name, TColor& Color);

// ---------------------------------------------------------------------------------------------
// 4. Helpers that declare the common kinds
// ---------------------------------------------------------------------------------------------

/// \cond internal
// The helpers' own machinery, left out of the reference.
namespace typinfo_detail {

// The value type a writer takes: the last parameter of a member function, or the second
// parameter of a callable taking (C&, Value).
template <typename F> struct TWriterArg : TWriterArg<decltype(&F::operator())> {};
template <typename X, typename R, typename A> struct TWriterArg<R (X::*)(A)> {
    using Type = std::remove_cvref_t<A>;
};
template <typename X, typename R, typename A> struct TWriterArg<R (X::*)(A) const> {
    using Type = std::remove_cvref_t<A>;
};
template <typename X, typename R, typename O, typename A> struct TWriterArg<R (X::*)(O&, A)> {
    using Type = std::remove_cvref_t<A>;
};
template <typename X, typename R, typename O, typename A> struct TWriterArg<R (X::*)(O&, A) const> {
    using Type = std::remove_cvref_t<A>;
};
template <typename F> using WriterArg = typename TWriterArg<std::remove_cvref_t<F>>::Type;

template <typename S> struct TSetElement;
template <typename E> struct TSetElement<TSet<E>> { using Type = E; };

// The object a property of class C is set on; EReadError when the registry's chain led to an
// object of another class.
[[noreturn]] NIMB_API void WrongClass(const TPersistent& Instance, const std::string& Property);
template <typename C> C& As(TPersistent& Instance, const std::string& Property) {
    if (auto* Object = dynamic_cast<C*>(&Instance))
        return *Object;
    WrongClass(Instance, Property);
}

template <typename C, typename F> TPropInfo ValueProp(const char* Name, F Convert) {
    TPropInfo P;
    P.Name = Name;
    P.Kind = pkValue;
    P.Write = [Convert, Property = std::string(Name)](TPersistent& I, const TValue& V) {
        Convert(As<C>(I, Property), V);
    };
    return P;
}

// A pointer to the sub-object an accessor returns, whether it returns a pointer or a
// reference.
template <typename R> TPersistent* SubObject(R&& Result) {
    if constexpr (std::is_pointer_v<std::remove_cvref_t<R>>)
        return Result;
    else
        return &Result;
}

} // namespace typinfo_detail
/// \endcond

/// \name Helpers that declare the common kinds
/// Each helper takes the class C the property belongs to and a writer or accessor, which may
/// be a member function of C or a callable taking C& first:
///
///    RegisterProperties("TNimbTabs", "TCustomControl", {
///        BoolProp<TNimbTabs>("TextShadow", &TNimbTabs::SetTextShadow),
///        IntProp<TNimbTabs>("MaxTabWidth", &TNimbTabs::SetMaxTabWidth),
///        EnumProp<TNimbTabs>("PaintStyle", &TNimbTabs::SetPaintStyle, {"psStretch", "psScroll"}),
///        ObjectProp<TNimbTabs>("Font", &TNimbTabs::Font),
///        EventProp("OnTabChange", &TNimbTabs::OnTabChange),
///        RefProp<TNimbTabs>("Prototype", &TNimbTabs::SetPrototype),
///    });

///@{
/// A property set through a writer that takes the parsed value itself.
template <typename C, typename F> TPropInfo CustomProp(const char* Name, F Write) {
    return typinfo_detail::ValueProp<C>(
        Name, [Write](C& Obj, const TValue& V) { std::invoke(Write, Obj, V); });
}

/// An integer; the range defaults to that of the writer's parameter type.
template <typename C, typename F>
TPropInfo IntProp(const char* Name, F Set,
                  int64_t Min = std::numeric_limits<typinfo_detail::WriterArg<F>>::min(),
                  int64_t Max = std::numeric_limits<typinfo_detail::WriterArg<F>>::max()) {
    using A = typinfo_detail::WriterArg<F>;
    static_assert(std::is_integral_v<A> && !std::is_same_v<A, bool>);
    return typinfo_detail::ValueProp<C>(Name, [Set, Min, Max](C& Obj, const TValue& V) {
        std::invoke(Set, Obj, static_cast<A>(ValueToInt(V, Min, Max)));
    });
}

/// An integer that may also be given by one of the names in Names (as a charset is:
/// RUSSIAN_CHARSET or 204); the range applies to numbers and names alike.
template <typename C, typename F>
TPropInfo NamedIntProp(const char* Name, F Set, std::vector<std::pair<std::string, int64_t>> Names,
                       int64_t Min = std::numeric_limits<typinfo_detail::WriterArg<F>>::min(),
                       int64_t Max = std::numeric_limits<typinfo_detail::WriterArg<F>>::max()) {
    using A = typinfo_detail::WriterArg<F>;
    static_assert(std::is_integral_v<A> && !std::is_same_v<A, bool>);
    return typinfo_detail::ValueProp<C>(Name, [Set, Names, Min, Max](C& Obj, const TValue& V) {
        std::invoke(Set, Obj, static_cast<A>(ValueToNamedInt(V, Names, Min, Max)));
    });
}

/// True or False.
template <typename C, typename F> TPropInfo BoolProp(const char* Name, F Set) {
    return typinfo_detail::ValueProp<C>(
        Name, [Set](C& Obj, const TValue& V) { std::invoke(Set, Obj, ValueToBool(V)); });
}

/// A quoted string.
template <typename C, typename F> TPropInfo StringProp(const char* Name, F Set) {
    return typinfo_detail::ValueProp<C>(
        Name, [Set](C& Obj, const TValue& V) { std::invoke(Set, Obj, ValueToString(V)); });
}

/// An enumeration whose values, from 0 up, are named by Names, in order.
template <typename C, typename F>
TPropInfo EnumProp(const char* Name, F Set, std::vector<std::string> Names) {
    using E = typinfo_detail::WriterArg<F>;
    return typinfo_detail::ValueProp<C>(Name, [Set, Names](C& Obj, const TValue& V) {
        std::invoke(Set, Obj, static_cast<E>(ValueToEnum(V, Names)));
    });
}

/// A set of an enumeration whose values are named by Names, in order: [akLeft, akTop].
template <typename C, typename F>
TPropInfo SetProp(const char* Name, F Set, std::vector<std::string> Names) {
    using S = typinfo_detail::WriterArg<F>;
    using E = typename typinfo_detail::TSetElement<S>::Type;
    return typinfo_detail::ValueProp<C>(Name, [Set, Names](C& Obj, const TValue& V) {
        uint32_t Bits = ValueToSetBits(V, Names);
        S Value;
        for (unsigned I = 0; I < Names.size(); ++I)
            if (Bits & (uint32_t(1) << I))
                Value.Include(static_cast<E>(I));
        std::invoke(Set, Obj, Value);
    });
}

/// A colour: an integer or a name such as clBtnFace.
template <typename C, typename F> TPropInfo ColorProp(const char* Name, F Set) {
    return typinfo_detail::ValueProp<C>(
        Name, [Set](C& Obj, const TValue& V) { std::invoke(Set, Obj, ValueToColor(V)); });
}

/// A list of strings in parentheses: ('psStretch' 'psScroll').
template <typename C, typename F> TPropInfo StringListProp(const char* Name, F Set) {
    return typinfo_detail::ValueProp<C>(
        Name, [Set](C& Obj, const TValue& V) { std::invoke(Set, Obj, ValueToStrings(V)); });
}

/// Binary data in braces; the writer takes the bytes.
template <typename C, typename F> TPropInfo BinaryProp(const char* Name, F Set) {
    return typinfo_detail::ValueProp<C>(
        Name, [Set](C& Obj, const TValue& V) { std::invoke(Set, Obj, ValueToBytes(V)); });
}

/// A sub-object the reader fills in place, property by property, without the owner's writer.
template <typename C, typename F> TPropInfo ObjectProp(const char* Name, F Get) {
    TPropInfo P;
    P.Name = Name;
    P.Kind = pkObject;
    P.Get = [Get, Property = std::string(Name)](TPersistent& I) -> TPersistent* {
        return typinfo_detail::SubObject(std::invoke(Get, typinfo_detail::As<C>(I, Property)));
    };
    return P;
}

/// A collection the reader fills in place: it clears it and adds one item per stored item.
template <typename C, typename F> TPropInfo CollectionProp(const char* Name, F Get) {
    TPropInfo P = ObjectProp<C>(Name, Get);
    P.Kind = pkCollection;
    return P;
}

/// An event field of type TEvent (a std::function), bound to a handler by name.
template <typename C, typename TEvent> TPropInfo EventProp(const char* Name, TEvent C::*Field) {
    TPropInfo P;
    P.Name = Name;
    P.Kind = pkEvent;
    P.Bind = [Field, Property = std::string(Name)](TPersistent& I, const std::any& H) {
        C& Obj = typinfo_detail::As<C>(I, Property);
        if (!H.has_value()) {
            Obj.*Field = nullptr;
            return true;
        }
        const TEvent* Handler = std::any_cast<TEvent>(&H);
        if (!Handler)
            return false;
        Obj.*Field = *Handler;
        return true;
    };
    return P;
}

/// A reference to another component of the form; the writer takes a pointer to the class it
/// accepts (TNimbTabs* for a prototype), and a component of another class is an error.
template <typename C, typename F> TPropInfo RefProp(const char* Name, F Set) {
    using TargetPtr = typinfo_detail::WriterArg<F>;
    using Target = std::remove_pointer_t<TargetPtr>;
    static_assert(std::is_pointer_v<TargetPtr> && std::is_base_of_v<TComponent, Target>);
    TPropInfo P;
    P.Name = Name;
    P.Kind = pkReference;
    P.Link = [Set, Property = std::string(Name)](TPersistent& I, TComponent* To) {
        C& Obj = typinfo_detail::As<C>(I, Property);
        Target* Typed = dynamic_cast<Target*>(To);
        if (To && !Typed)
            throw EReadError(Format("%s '%s' cannot be assigned to %s", To->ClassName(),
                                    To->Name().c_str(), Property.c_str()));
        std::invoke(Set, Obj, Typed);
    };
    return P;
}
///@}

} // namespace nimb
