/// \file
/// The form reader: builds a form's components from its resource, the framework's text form
/// format.
///
///    object Form1: TForm1
///      Caption = 'TNimbTabs Example'         strings: 'it''s', #233, 'a'#13#10'b', 'x' + 'y'
///      Left = 216                            integers: -5, $FF
///      Font.Name = 'MS Sans Serif'           sub-object properties by dotted path
///      Anchors = [akLeft, akTop]             sets
///      Items.Strings = ('a' 'b')             lists
///      TabsBitmap.Data = {0A1B 2C3D}         binary data as hex digits
///      OnClick = CheckBox1Click              events, bound by handler name
///      Tabs = <                              collections
///        item
///          Caption = 'NimbTab1'
///        end>
///      object Label1: TLabel                 nested components
///      end
///    end
#pragma once

#include <nimbtabs/platform/Classes.h>
#include <nimbtabs/platform/Export.h>
#include <nimbtabs/platform/TypInfo.h>

#include <string>

namespace nimb {

/// Objects and collections may be nested this deep, the root object counting as one level.
constexpr int MaxFormNesting = 64;

/// Reads the form resource Text into Root, which already exists (a form calls this from its
/// constructor). Root takes the name the resource gives it; the resource's class must be
/// Root's class or a registered ancestor of it.
///
/// Every nested object becomes a component of the registered class of its name (see
/// RegisterClasses), owned by Root, named as the resource names it, and handed the enclosing
/// object through SetParentComponent (a control goes on an enclosing windowed control, a menu
/// item into its menu; an item anywhere else is an error). Root and every
/// component read carry csLoading and csReading from the moment they are created. Properties
/// are applied in stream order: scalar properties through their writers; sub-objects (fonts,
/// bitmaps, pictures) and collections filled in place without their owner's writer, a
/// collection inside BeginUpdate / EndUpdate, cleared first, each item created by the
/// framework's own TCollection::Add; events bound at once to the handler of that name in
/// Handlers. References to components are resolved once the whole resource has been read,
/// through their writers. Then csReading is cleared everywhere and Loaded runs on each
/// component read, in the order they were created, and finally on Root, so a form's Loaded
/// finds its controls loaded.
///
/// Errors raise EReadError with a message naming the line ("Line 12: Unknown property 'Foo'
/// of TLabel"): malformed text, unknown classes, properties, handlers or components, values a
/// property cannot take, and nesting beyond MaxFormNesting; an exception a component's own
/// Loaded raises passes through as it is. Either way every component the reader created is
/// freed before the error leaves; Root itself remains the caller's.
NIMB_API void ReadComponentRes(TComponent* Root, const std::string& Text,
                               const THandlerTable& Handlers = {});

/// Registers the published properties of the framework's own classes (components, controls,
/// fonts, bitmaps, pictures, collection items) and the menu classes. Safe to call more than
/// once; the form reader calls it before it reads.
NIMB_API void RegisterPlatformProperties();

/// Registers the menu classes and their published properties with the form reader (MenusProps).
/// Safe to call more than once; RegisterPlatformProperties calls it, so every form may hold
/// menus.
NIMB_API void RegisterMenuClasses();

} // namespace nimb
