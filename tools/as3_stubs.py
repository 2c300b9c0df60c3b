"""Declarations of the player's API that tools/as3-recompile compiles a
movie's decompiled classes against: the definitions the movie references
(the flash.* names of its ABC, and the player's top-level ones the
compiler's library lacks), each class dynamic and untyped (`*`), so that
any use compiles, with the members the movie's own classes need declared:
static members named after the class, inherited ones reached through
`this.`/`super.`, overridden ones with the signature of the override."""

import re

from as3_sources import Member

# The player's classes whose base is not Object (the published API); a class
# not listed derives from Event, Error or BitmapFilter by its name, else Object.
BASES = {
    "flash.display.DisplayObject": "flash.events.EventDispatcher",
    "flash.display.InteractiveObject": "flash.display.DisplayObject",
    "flash.display.DisplayObjectContainer": "flash.display.InteractiveObject",
    "flash.display.Sprite": "flash.display.DisplayObjectContainer",
    "flash.display.MovieClip": "flash.display.Sprite",
    "flash.display.Stage": "flash.display.DisplayObjectContainer",
    "flash.display.Loader": "flash.display.DisplayObjectContainer",
    "flash.display.Shape": "flash.display.DisplayObject",
    "flash.display.Bitmap": "flash.display.DisplayObject",
    "flash.display.MorphShape": "flash.display.DisplayObject",
    "flash.display.AVM1Movie": "flash.display.DisplayObject",
    "flash.display.SimpleButton": "flash.display.InteractiveObject",
    "flash.display.LoaderInfo": "flash.events.EventDispatcher",
    "flash.display.Stage3D": "flash.events.EventDispatcher",
    "flash.display.ShaderJob": "flash.events.EventDispatcher",
    "flash.display.NativeMenu": "flash.events.EventDispatcher",
    "flash.display.NativeMenuItem": "flash.events.EventDispatcher",
    "flash.text.TextField": "flash.display.InteractiveObject",
    "flash.text.StaticText": "flash.display.DisplayObject",
    "flash.text.StyleSheet": "flash.events.EventDispatcher",
    "flash.text.engine.TextLine": "flash.display.DisplayObjectContainer",
    "flash.text.engine.TextElement": "flash.text.engine.ContentElement",
    "flash.text.engine.GraphicElement": "flash.text.engine.ContentElement",
    "flash.text.engine.GroupElement": "flash.text.engine.ContentElement",
    "flash.media.Video": "flash.display.DisplayObject",
    "flash.media.Sound": "flash.events.EventDispatcher",
    "flash.media.SoundChannel": "flash.events.EventDispatcher",
    "flash.media.Microphone": "flash.events.EventDispatcher",
    "flash.media.Camera": "flash.events.EventDispatcher",
    "flash.media.StageVideo": "flash.events.EventDispatcher",
    "flash.media.H264VideoStreamSettings": "flash.media.VideoStreamSettings",
    "flash.net.NetConnection": "flash.events.EventDispatcher",
    "flash.net.NetStream": "flash.events.EventDispatcher",
    "flash.net.URLLoader": "flash.events.EventDispatcher",
    "flash.net.URLStream": "flash.events.EventDispatcher",
    "flash.net.Socket": "flash.events.EventDispatcher",
    "flash.net.SecureSocket": "flash.net.Socket",
    "flash.net.XMLSocket": "flash.events.EventDispatcher",
    "flash.net.SharedObject": "flash.events.EventDispatcher",
    "flash.net.FileReference": "flash.events.EventDispatcher",
    "flash.net.FileReferenceList": "flash.events.EventDispatcher",
    "flash.net.LocalConnection": "flash.events.EventDispatcher",
    "flash.net.NetGroup": "flash.events.EventDispatcher",
    "flash.net.NetStreamPlayOptions": "flash.events.EventDispatcher",
    "flash.net.DatagramSocket": "flash.events.EventDispatcher",
    "flash.utils.Timer": "flash.events.EventDispatcher",
    "flash.system.IME": "flash.events.EventDispatcher",
    "flash.system.Worker": "flash.events.EventDispatcher",
    "flash.system.MessageChannel": "flash.events.EventDispatcher",
    "flash.system.JPEGLoaderContext": "flash.system.LoaderContext",
    "flash.printing.PrintJob": "flash.events.EventDispatcher",
    "flash.ui.ContextMenu": "flash.display.NativeMenu",
    "flash.ui.ContextMenuItem": "flash.display.NativeMenuItem",
    "flash.events.UncaughtErrorEvents": "flash.events.EventDispatcher",
    "flash.events.TextEvent": "flash.events.Event",
    "flash.events.ErrorEvent": "flash.events.TextEvent",
    "flash.events.DataEvent": "flash.events.TextEvent",
    "flash.events.IMEEvent": "flash.events.TextEvent",
    "flash.events.IOErrorEvent": "flash.events.ErrorEvent",
    "flash.events.SecurityErrorEvent": "flash.events.ErrorEvent",
    "flash.events.AsyncErrorEvent": "flash.events.ErrorEvent",
    "flash.events.UncaughtErrorEvent": "flash.events.ErrorEvent",
    "flash.events.DRMErrorEvent": "flash.events.ErrorEvent",
    "flash.events.TransformGestureEvent": "flash.events.GestureEvent",
    "flash.events.PressAndTapGestureEvent": "flash.events.GestureEvent",
    "flash.errors.EOFError": "flash.errors.IOError",
}
# The player's interfaces (an `I` and a capital does not make one: flash.system.IME).
INTERFACES = {
    "flash.events.IEventDispatcher", "flash.display.IBitmapDrawable", "flash.display.IGraphicsData",
    "flash.display.IGraphicsFill", "flash.display.IGraphicsPath", "flash.display.IGraphicsStroke",
    "flash.utils.IDataInput", "flash.utils.IDataOutput", "flash.utils.IExternalizable",
    "flash.net.IDynamicPropertyOutput", "flash.net.IDynamicPropertyWriter",
}
# The player's interfaces its classes implement.
IMPLEMENTS = {
    "flash.events.EventDispatcher": ["flash.events.IEventDispatcher"],
    "flash.display.DisplayObject": ["flash.display.IBitmapDrawable"],
    "flash.display.BitmapData": ["flash.display.IBitmapDrawable"],
    "flash.utils.ByteArray": ["flash.utils.IDataInput", "flash.utils.IDataOutput"],
    "flash.net.Socket": ["flash.utils.IDataInput", "flash.utils.IDataOutput"],
    "flash.net.URLStream": ["flash.utils.IDataInput"],
    "flash.display.GraphicsBitmapFill": ["flash.display.IGraphicsFill", "flash.display.IGraphicsData"],
    "flash.display.GraphicsSolidFill": ["flash.display.IGraphicsFill", "flash.display.IGraphicsData"],
    "flash.display.GraphicsGradientFill": ["flash.display.IGraphicsFill", "flash.display.IGraphicsData"],
    "flash.display.GraphicsShaderFill": ["flash.display.IGraphicsFill", "flash.display.IGraphicsData"],
    "flash.display.GraphicsEndFill": ["flash.display.IGraphicsFill", "flash.display.IGraphicsData"],
    "flash.display.GraphicsPath": ["flash.display.IGraphicsPath", "flash.display.IGraphicsData"],
    "flash.display.GraphicsTrianglePath": ["flash.display.IGraphicsPath", "flash.display.IGraphicsData"],
    "flash.display.GraphicsStroke": ["flash.display.IGraphicsStroke", "flash.display.IGraphicsData"],
}
# The published members of the player's interfaces (properties by `get`): a
# movie's interface extending one reaches them without naming the player's.
INTERFACE_MEMBERS = {
    "flash.events.IEventDispatcher": ["addEventListener", "dispatchEvent", "hasEventListener", "removeEventListener",
                                      "willTrigger"],
    "flash.utils.IDataInput": ["get bytesAvailable", "get endian", "get objectEncoding", "readBoolean", "readByte",
                               "readBytes", "readDouble", "readFloat", "readInt", "readMultiByte", "readObject",
                               "readShort", "readUnsignedByte", "readUnsignedInt", "readUnsignedShort", "readUTF",
                               "readUTFBytes"],
    "flash.utils.IDataOutput": ["get endian", "get objectEncoding", "writeBoolean", "writeByte", "writeBytes",
                                "writeDouble", "writeFloat", "writeInt", "writeMultiByte", "writeObject", "writeShort",
                                "writeUnsignedInt", "writeUTF", "writeUTFBytes"],
}
NAMESPACES = {"flash.utils.flash_proxy": "http://www.adobe.com/2006/actionscript/flash/proxy",
              "flash.utils.flash_proxy_internal": "http://www.adobe.com/2006/actionscript/flash/proxy"}
# The player's top-level definitions: those the compiler's library lacks get declared.
TOP_LEVEL_CLASSES = {
    "ArgumentError": "Error", "DefinitionError": "Error", "EvalError": "Error", "RangeError": "Error",
    "ReferenceError": "Error", "SecurityError": "Error", "SyntaxError": "Error", "TypeError": "Error",
    "URIError": "Error", "VerifyError": "Error", "UninitializedError": "Error", "XML": None, "XMLList": None,
    "Namespace": None, "QName": None, "JSON": None, "Math": None, "Date": None, "RegExp": None, "Error": None,
    "Array": None,
}
# The compiler's library has these from the browser's API, where they are not
# dynamic (Array has no callee for `arguments`, Error and its kinds no errorID): the player's are declared over them.
DIFFERING_TOP_LEVEL = {"Error", "Date", "Array"} | {n for n, base in TOP_LEVEL_CLASSES.items() if base == "Error"}
TOP_LEVEL_FUNCTIONS = {"isXMLName", "trace", "escape", "unescape", "isNaN", "isFinite", "parseInt", "parseFloat",
                       "decodeURI", "decodeURIComponent", "encodeURI", "encodeURIComponent"}
PLAYER_PACKAGE = re.compile(r"^flash(\.|$)")
NAMESPACE = re.compile(r"^(?:(?:public|private|protected|internal|static)\s+)*namespace\s+(\w+)")
KEYWORDS = {"public", "protected", "private", "internal", "override", "final", "static", "native"}
# A type annotation (also a vector's element type), or a string, which stays as it is.
TYPE_OR_STRING = re.compile(r'"(?:[^"\\]|\\.)*"|\'(?:[^\'\\]|\\.)*\'|(?P<colon>(?::|\.<)\s*)(?P<type>[A-Za-z_$][\w$.]*)')
STUB_BODY = "{ throw new Error(\"declared for the compiler only\"); }"


def is_player_name(qualified):
    return bool(PLAYER_PACKAGE.match(qualified))


class Stub:
    """One definition of the player's API and the members the movie needs of it."""

    def __init__(self, qualified, kind):
        self.qualified, self.kind = qualified, kind
        self.package, _, self.name = qualified.rpartition(".")
        self.base = None
        self.statics = set()
        self.members = {}  # name: an override's Member (its signature), or None for an untyped variable
        self.imports = set()

    def need_member(self, name, member=None, imports=()):
        if member is not None or name not in self.members:
            if member is None or self.members.get(name) is None or member.accessor:
                self.members[name] = member if member is not None else self.members.get(name)
            self.imports.update(imports)


class Stubs:
    """The stubs of one movie, built from its sources and the names its ABC holds."""

    def __init__(self, sources, abc_names, library):
        self.sources, self.abc_names, self.library = sources, abc_names, library
        self.declarations = {d.qualified: d for s in sources for d in s.declarations}
        # A member of that name in a stub would hide the movie's namespace from the classes deriving from it.
        self.namespaces = {m.group(1) for s in sources for line in s.lines for m in [NAMESPACE.match(line.strip())] if m}
        self.untyped_setters = {m.name for s in sources for d in s.declarations for m in d.members
                                if m.accessor == "set" and not m.type and "override" in m.modifiers}
        self.stubs = {}
        referenced = abc_names.player | {i for i, _ in abc_names.interface_members}
        for qualified in sorted(referenced | {i for s in sources for i in s.imports if is_player_name(i)}):
            self.add(qualified)
        for name, base in TOP_LEVEL_CLASSES.items():
            if (name not in library or name in DIFFERING_TOP_LEVEL) and name not in self.declarations:
                self.add(name, "class").base = base
        for name in TOP_LEVEL_FUNCTIONS:
            if name not in library:
                self.add(name, "function")
        for source in sources:
            for declaration in source.declarations:
                for interface in declaration.implements:
                    qualified = source.resolve(interface, self.declarations)
                    if qualified in self.stubs:
                        self.stubs[qualified].kind = "interface"
        self.blocked = self.names_not_of_player()
        self.need_statics()
        self.need_inherited()
        self.need_interface_members()

    def need_interface_members(self):
        """The player's interface members the ABC names, with the signature of a
        movie class implementing or overriding them where one does; the
        player's classes implementing the interface declare them too."""
        named = set(self.abc_names.interface_members)
        named.update((q, m.split()[-1]) for q, members in INTERFACE_MEMBERS.items() for m in members)
        for qualified, name in sorted(named):
            stub = self.stubs.get(qualified)
            if stub is None or stub.kind != "interface":
                continue
            member, imports = self.signature_of(name, qualified)
            stub.need_member(name, member, imports)
            for implementer in self.stubs.values():
                if qualified in IMPLEMENTS.get(implementer.qualified, []):
                    self.need(implementer, name, member, imports)

    def signature_of(self, name, interface):
        """(the member of a movie class that implements the interface or
        overrides a member of the player's API by that name, made portable);
        else an untyped public function, or getter where it is a property
        (the code never calls it)."""
        for source in self.sources:
            for declaration in source.declarations:
                member = next((m for m in declaration.members if m.name == name and m.is_function), None)
                if member is None:
                    continue
                implements = any(source.resolve(i, self.declarations) == interface for i in declaration.implements)
                if implements or ("override" in member.modifiers and self.player_base(declaration)[0]):
                    return self.portable(member, source)
        if self.is_property(interface, name):
            return Member(name, 0, "public", "get", "", "*"), []
        return Member(name, 0, "public", None, "...rest", "*"), []

    def is_property(self, interface, name):
        """Whether the interface's member is a property: as published, else when the code never calls it."""
        published = INTERFACE_MEMBERS.get(interface, [])
        if any(m.split()[-1] == name for m in published):
            return "get " + name in published
        return (interface, name) not in self.abc_names.called_interface_members

    def add(self, qualified, kind=None):
        if qualified in self.stubs:
            return self.stubs[qualified]
        name = qualified.rpartition(".")[2]
        if kind is None:
            if qualified in NAMESPACES:
                kind = "namespace"
            elif qualified in INTERFACES:
                kind = "interface"
            else:
                kind = "class" if name[:1].isupper() else "function"
        stub = Stub(qualified, kind)
        if kind == "class":
            stub.base = BASES.get(qualified)
            if stub.base is None and qualified != "flash.events.Event" and name.endswith("Event"):
                stub.base = "flash.events.Event"
            elif stub.base is None and qualified.startswith("flash.errors."):
                stub.base = "Error"
            elif stub.base is None and qualified.startswith("flash.filters.") and name != "BitmapFilter":
                stub.base = "flash.filters.BitmapFilter"
            if stub.base and stub.base not in TOP_LEVEL_CLASSES and stub.base != "Error":
                self.add(stub.base)
        self.stubs[qualified] = stub
        return stub

    def ancestors(self, qualified):
        """The stub and its stub ancestors, nearest first."""
        chain, seen = [], set()
        while qualified in self.stubs and qualified not in seen:
            seen.add(qualified)
            chain.append(self.stubs[qualified])
            qualified = self.stubs[qualified].base
        return chain

    def player_base(self, declaration):
        """(the first class of the player's API a class derives from, the movie's
        classes on the way, the class included), or (None, chain)."""
        chain, seen = [], set()
        while declaration is not None and declaration.qualified not in seen:
            seen.add(declaration.qualified)
            chain.append(declaration)
            if not declaration.extends or declaration.kind != "class":
                return None, chain
            base = declaration.source.resolve(declaration.extends[0], self.declarations)
            if base in self.stubs and self.stubs[base].kind == "class":
                return self.stubs[base], chain
            declaration = self.declarations.get(base)
        return None, chain

    def need_statics(self):
        by_name = {}
        for stub in self.stubs.values():
            if stub.kind == "class":
                by_name.setdefault(stub.name, []).append(stub)
                by_name.setdefault(stub.qualified, []).append(stub)
        if not by_name:
            return
        pattern = re.compile(r"(?<![\w$.])(" + "|".join(re.escape(n) for n in sorted(by_name, key=len, reverse=True))
                             + r")\.([A-Za-z_$][\w$]*)")
        for source in self.sources:
            for code in source.code:
                for name, member in pattern.findall(code):
                    stubs = by_name[name]
                    if "." not in name:
                        qualified = source.resolve(name, self.declarations)
                        stubs = [s for s in stubs if s.qualified == qualified]
                    for stub in stubs:
                        if member != "prototype" and member in self.abc_names.plain:
                            stub.statics.add(member)

    def need_inherited(self):
        for source in self.sources:
            for declaration in source.declarations:
                base, chain = self.player_base(declaration)
                if base is None:
                    continue
                for member in declaration.members:
                    if "override" in member.modifiers and not any(d.declares(member.name) for d in chain[1:]):
                        self.need(base, member.name, *self.portable(member, source))
                for name in declaration.reached:
                    if name in self.abc_names.plain and not any(d.declares(name) for d in chain):
                        self.need(base, name)
                for interface in self.interfaces_of(chain):
                    for member in interface.members:
                        if not any(d.declares(member.name) for d in chain):
                            public = Member(member.name, member.line, "public", member.accessor, member.parameters,
                                            member.type)
                            self.need(base, member.name, *self.portable(public, interface.source))

    def portable(self, member, source):
        """(the member with the types of its signature written in full as its
        file means them, the namespaces it needs imported): a stub takes
        signatures from several files, whose imports may clash."""
        imports = [source.resolve(m, self.declarations) for m in member.modifiers if m not in KEYWORDS]

        def qualify(match):
            if not match.group("type"):
                return match.group(0)
            imports.append(source.resolve(match.group("type"), self.declarations))
            return match.group("colon") + imports[-1]

        parameters = TYPE_OR_STRING.sub(qualify, member.parameters or "")
        returned = TYPE_OR_STRING.sub(qualify, ":" + member.type)[1:] if member.type else member.type
        # A name in full still needs its import.
        return Member(member.name, member.line, " ".join(member.modifiers), member.accessor, parameters, returned), \
            [i for i in imports if "." in i]

    def interfaces_of(self, chain):
        """The movie's interfaces the classes implement, with those they extend."""
        found, todo = {}, [(d.source, i) for d in chain for i in d.implements]
        while todo:
            source, name = todo.pop()
            interface = self.declarations.get(source.resolve(name, self.declarations))
            if interface is not None and interface.qualified not in found:
                found[interface.qualified] = interface
                todo += [(interface.source, i) for i in interface.extends]
        return list(found.values())

    def names_not_of_player(self):
        """{stub: names it cannot have}: a movie class deriving from it declares
        them without `override`, which the original compile would have refused."""
        blocked = {}
        for source in self.sources:
            for declaration in source.declarations:
                base, _ = self.player_base(declaration)
                if base is None:
                    continue
                names = {m.name for m in declaration.members if "override" not in m.modifiers}
                for stub in self.ancestors(base.qualified):
                    blocked.setdefault(stub.qualified, set()).update(names)
        return blocked

    def may_have(self, stub, name):
        return name not in self.blocked.get(stub.qualified, ())

    def need(self, stub, name, member=None, imports=()):
        """Declares the member on the stub, unless a stub ancestor has it or
        the movie shows it is not the player's."""
        if name in self.namespaces or (member is None and not self.may_have(stub, name)):
            return
        for ancestor in self.ancestors(stub.qualified)[1:]:
            if name in ancestor.members:
                if member is not None and ancestor.members[name] is None:
                    ancestor.need_member(name, member, imports)
                return
        stub.need_member(name, member, imports)
        for other in self.stubs.values():
            if other is not stub and name in other.members and stub in self.ancestors(other.qualified)[1:]:
                kept = other.members.pop(name)
                if kept is not None and stub.members[name] is None:
                    stub.need_member(name, kept, other.imports)

    def write(self, folder):
        """Writes one file per stub under the folder; their qualified names."""
        for stub in self.stubs.values():
            path = folder.joinpath(*stub.qualified.split(".")).with_suffix(".as")
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(self.text(stub), encoding="utf-8")
        return sorted(self.stubs)

    def text(self, stub):
        imports = set(stub.imports)
        if stub.base and "." in stub.base:
            imports.add(stub.base)
        interfaces = [i for i in IMPLEMENTS.get(stub.qualified, []) if i in self.stubs]
        imports.update(interfaces)
        if any(m is not None and "flash_proxy" in m.modifiers for m in stub.members.values()):
            imports.add("flash.utils.flash_proxy")
        lines = ["package " + stub.package + " {"]
        lines += ["    import %s;" % i for i in sorted(imports) if i.rpartition(".")[0] != stub.package]
        if stub.kind == "namespace":
            lines.append('    public namespace %s = "%s";' % (stub.name, NAMESPACES[stub.qualified]))
        elif stub.kind == "function":
            lines.append("    public function %s(...rest):* { return undefined; }" % stub.name)
        elif stub.kind == "interface":
            lines.append("    public interface %s {" % stub.name)
            for name, member in sorted(stub.members.items()):
                lines.append("        " + (self.signature(member, interface=True) if member is not None
                                          else "function %s(...rest):*;" % name))
            lines.append("    }")
        else:
            extends = " extends " + stub.base.rpartition(".")[2] if stub.base else ""
            implements = " implements " + ", ".join(i.rpartition(".")[2] for i in interfaces) if interfaces else ""
            lines.append("    public dynamic class %s%s%s {" % (stub.name, extends, implements))
            lines.append("        public function %s(...rest) {}" % stub.name)
            lines += ["        public static var %s:*;" % name for name in sorted(stub.statics)
                      if name not in stub.members]
            for name, member in sorted(stub.members.items()):
                lines += ["        " + line for line in self.declaration_lines(name, member)]
            lines.append("    }")
        lines.append("}")
        return "\n".join(lines) + "\n"

    @staticmethod
    def signature(member, interface=False):
        modifiers = [m for m in member.modifiers if m not in ("override", "final")]
        if interface:
            modifiers = [m for m in modifiers if m not in ("public", "protected", "internal", "private")]
        elif not modifiers:
            modifiers = ["public"]  # an override that lost its namespace: the player's member is not internal
        accessor = member.accessor + " " if member.accessor else ""
        returned = " : " + member.type if member.type else ""
        text = " ".join(modifiers + ["function " + accessor + member.name + "(" + member.parameters + ")" + returned])
        return text + (";" if interface else " " + (STUB_BODY if member.type not in ("void", None) else "{}"))

    def declaration_lines(self, name, member):
        if member is None:
            return ["public var %s:*;" % name]
        if not member.accessor:
            return [self.signature(member)]
        # An overridden accessor: its pair too, so that reads and writes both compile.
        namespace = [m.rpartition(".")[2] for m in member.modifiers if m not in ("override", "final")] or ["public"]
        if member.accessor == "get":
            value = member.type or "*"
        else:
            value = (member.parameters.partition(":")[2].split("=")[0].strip() or "*")
        getter = " ".join(namespace + ["function get %s() : %s %s" % (name, value, STUB_BODY)])
        # The original compiler let a setter override without a return type; this one needs the same.
        returned = "" if name in self.untyped_setters else " : void"
        setter = " ".join(namespace + ["function set %s(value:%s)%s {}" % (name, value, returned)])
        return [getter, setter]
