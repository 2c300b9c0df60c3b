"""What tools/as3-recompile reads from the class files `korvex-cli as3`
writes: per file its package, imports and the classes and interfaces it
declares (the file-private ones after the package block too), each with its
base, interfaces and the members it declares, and the names its code reaches
through `this.` or `super.`; and the file's code lines."""

import pathlib
import re

DECLARATION = re.compile(
    r"^(?P<indent> *)(?P<modifiers>(?:(?:public|internal|final|dynamic)\s+)*)(?P<kind>class|interface)\s+(?P<name>\w+)"
    r"(?:\s+extends\s+(?P<extends>[\w.$]+(?:\s*,\s*[\w.$]+)*))?(?:\s+implements\s+(?P<implements>[\w.$,\s]+))?\s*$")
PACKAGE = re.compile(r"^package\s*([\w.$]*)\s*$")
IMPORT = re.compile(r"^\s*import\s+([\w.$]+)\s*;")
FUNCTION = re.compile(
    r"^(?P<modifiers>(?:[\w$]+\s+)*)function\s+(?:(?P<accessor>get|set)\s+)?(?P<name>[\w$]+)\s*\((?P<parameters>.*)\)"
    r"\s*(?::\s*(?P<type>[\w.$<>*]+))?\s*;?$")
FIELD = re.compile(r"^(?P<modifiers>(?:[\w$]+\s+)*)(?P<kind>var|const)\s+(?P<name>[\w$]+)\b")
MEMBER_ACCESS = re.compile(r"\b(?:this|super)\.([A-Za-z_$][\w$]*)")
STRING = re.compile(r'"(?:[^"\\]|\\.)*"|\'(?:[^\'\\]|\\.)*\'')


_SHORT_NAMES = {}


def short_names(known):
    """{short name: [qualified names]} of a table of declarations, built once per table."""
    if id(known) not in _SHORT_NAMES:
        table = {}
        for qualified in known:
            table.setdefault(qualified.rpartition(".")[2], []).append(qualified)
        _SHORT_NAMES[id(known)] = (known, table)
    return _SHORT_NAMES[id(known)][1]


class Member:
    """A function, accessor, variable or constant a class declares."""

    def __init__(self, name, line, modifiers="", accessor=None, parameters=None, type=None, instance_constant=False):
        self.name, self.line, self.modifiers = name, line, modifiers.split()
        self.accessor, self.parameters, self.type = accessor, parameters, type
        self.instance_constant = instance_constant

    @property
    def is_function(self):
        return self.parameters is not None


class Declaration:
    """A class or interface of a source file."""

    def __init__(self, source, package, name, kind, extends, implements, line):
        self.source, self.package, self.name, self.kind, self.line = source, package, name, kind, line
        self.extends, self.implements = extends, implements
        self.members, self.reached = [], set()

    @property
    def qualified(self):
        return self.package + "." + self.name if self.package else self.name

    def declares(self, name):
        return any(m.name == name for m in self.members)


class SourceFile:
    def __init__(self, path, relative):
        self.path, self.relative = path, relative
        self.package, self.imports, self.declarations = "", [], []
        # Its code lines with strings blanked, at package level too (a package function's).
        self.code = []
        self.lines = path.read_text(encoding="utf-8", errors="replace").splitlines()

    @property
    def definition(self):
        """The name the file's own definition is included by."""
        return ".".join(pathlib.PurePosixPath(self.relative).with_suffix("").parts)

    def resolve(self, name, known):
        """The qualified name a type name of this file means: through its
        imports, then its own package, else as written."""
        if "." in name:
            return name
        for imported in self.imports:
            if imported.rsplit(".", 1)[-1] == name:
                return imported
        local = self.package + "." + name if self.package else name
        if local in known:
            return local
        # A type the code reaches without naming it in an import: the movie's one class of that name.
        unique = [q for q in short_names(known).get(name, []) if q != name]
        return unique[0] if len(unique) == 1 else name

    def declaration_at(self, line):
        """The class or interface whose text holds the line (1-based)."""
        found = None
        for declaration in self.declarations:
            if declaration.line <= line:
                found = declaration
        return found


def read_file(path, relative):
    source = SourceFile(path, relative)
    current, member_indent = None, None
    for number, line in enumerate(source.lines, 1):
        text = line.rstrip()
        if not source.package and not source.declarations:
            package = PACKAGE.match(text.strip())
            if package:
                source.package = package.group(1)
                continue
        imported = IMPORT.match(text)
        if imported:
            source.imports.append(imported.group(1))
            continue
        declared = DECLARATION.match(text)
        if declared:
            package = source.package if declared.group("indent") else ""
            split = lambda text: [t.strip() for t in (text or "").split(",") if t.strip()]
            current = Declaration(source, package, declared.group("name"), declared.group("kind"),
                                  split(declared.group("extends")), split(declared.group("implements")), number)
            source.declarations.append(current)
            member_indent = len(declared.group("indent")) + 4
            continue
        head = text.strip()
        code = None if head.startswith("//") else STRING.sub('""', head)
        if code is not None:
            source.code.append(code)
        if current is None:
            continue
        indent = len(text) - len(text.lstrip(" "))
        if indent == member_indent:
            function = FUNCTION.match(head)
            if function:
                current.members.append(Member(function.group("name"), number, function.group("modifiers"),
                                              function.group("accessor"), function.group("parameters"),
                                              function.group("type")))
                continue
            field = FIELD.match(head)
            if field:
                constant = field.group("kind") == "const" and "static" not in field.group("modifiers").split()
                current.members.append(Member(field.group("name"), number, instance_constant=constant))
        if code is not None:
            current.reached.update(MEMBER_ACCESS.findall(code))
    return source


def read_folder(folder):
    """Every source file under the folder, by its path relative to it."""
    return [read_file(path, path.relative_to(folder).as_posix()) for path in sorted(folder.rglob("*.as"))]
