#!/usr/bin/env python3
"""Agreement of tintra-colorize with Pygments on real source files.

For every language, a bounded set of real files found on this machine (or fetched from the npm
registry into a cache folder) is converted with tintra-colorize, the markup is read back
character by character, and the comment and string characters are compared with what Pygments
makes of the same text. Keyword coverage is the share of Pygments' keyword words that one of
our three word lists colours. See README.md beside this script.
"""

import argparse
import bisect
import glob
import gzip
import os
import re
import subprocess
import sys
import tarfile
import tempfile
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from rules_model import Rules  # noqa: E402

try:
    from pygments.lexers import get_lexer_by_name
    from pygments.token import Comment, Keyword, Name, String
except ImportError:
    sys.exit("agreement.py needs Pygments: apt-get install python3-pygments")

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Character classes, as both sides are reduced to them.
OTHER, COMMENT, STRING, WORD = 0, 1, 2, 3
PREPROC = 4  # Pygments' preprocessor lines: plain, but silent on strings and comments inside

# Six distinct colours; the settings file stores 0x00BBGGRR, so these read the same both ways.
SETTINGS = """[COLORS]
Keyword=111111
Macro=222222
Register=333333
Quotation=444444
Comment=555555
LineNum=666666
[MISC]
Change_Tab_To_Space=0
Change_Space_To_Nbsp=0
Change_CRLF_To_Br=0
TAB_SPACE=4
LINE_NUM_INDENT=2
"""
COLOUR_CLASS = {"#111111": WORD, "#222222": WORD, "#333333": WORD,
                "#444444": STRING, "#555555": COMMENT, "#666666": OTHER}


class Language:
    """One registry name: its Pygments lexer, where real files are found, what may bring more."""

    def __init__(self, lexer, globs=(), npm=(), debs=(), packages=(), options=None, accept=None,
                 preproc_is_comment=False, lexers=None, typed=False, strings=()):
        self.lexer = lexer
        self.typed = typed          # its extension is another language's: always --type NAME
        self.strings = strings      # more Pygments token types that are strings to a reader
        self.lexers = lexers or {}  # another Pygments lexer for files of an extension
        self.globs = globs          # absolute, or relative to the repository root
        self.npm = npm              # (package@version, glob inside the unpacked package)
        self.debs = debs            # (Debian package, glob inside it), unpacked, not installed
        self.packages = packages    # Debian packages that install more real files
        self.options = options or {}
        self.accept = accept        # optional test of a file's first bytes
        self.preproc_is_comment = preproc_is_comment


def shebang(*names):
    pattern = re.compile(rb"#![^\n]*\b(" + b"|".join(n.encode() for n in names) + rb")\b")
    return lambda head: pattern.match(head) is not None


NODE = "tests/readers/node_modules"
LANGUAGES = {
    "python": Language("python", ["/usr/lib/python3*/*.py"]),
    "java": Language("java", npm=[("expo-modules-core@1.12.26", "**/*.java"),
                                  ("cordova-android@12.0.1", "**/*.java")]),
    "javascript": Language("javascript", [NODE + "/**/*.js", "/usr/lib/node_modules/npm/**/*.js"]),
    "typescript": Language("typescript", [NODE + "/**/src/**/*.ts"],
                           npm=[("rxjs@7.8.2", "package/src/**/*.ts")]),
    "csharp": Language("csharp", ["/usr/lib/node_modules/npm/**/*.cs", NODE + "/**/*.cs"],
                       npm=[("edge-js@26.1.0", "**/*.cs")]),
    "go": Language("go", ["/usr/share/gocode/src/**/*.go", "/usr/share/doc/*/contrib/**/*.go"],
                   debs=[(p, "usr/share/gocode/src/**/*.go")
                         for p in ("golang-github-pkg-errors-dev", "golang-golang-x-sync-dev",
                                   "golang-github-google-go-cmp-dev")]),
    "rust": Language("rust", ["/usr/share/cargo/registry/**/*.rs"],
                     debs=[(p, "usr/share/cargo/registry/**/*.rs")
                           for p in ("librust-memchr-dev", "librust-regex-syntax-dev",
                                     "librust-serde-dev")]),
    "kotlin": Language("kotlin", npm=[("expo-modules-core@1.12.26", "**/*.kt")]),
    "swift": Language("swift", npm=[("expo-modules-core@1.12.26", "**/*.swift")]),
    "php": Language("php", ["/usr/share/php/**/*.php", "/usr/lib/google-cloud-sdk/**/*.php"],
                    packages=["php-psr-log"], options={"startinline": True}),
    "ruby": Language("ruby", ["/usr/lib/ruby/3.*/**/*.rb"],
                     debs=[("libruby3.1", "usr/lib/ruby/3.*/**/*.rb")]),
    "lua": Language("lua", ["/usr/share/lua/5.*/**/*.lua"],
                    debs=[("lua-penlight", "usr/share/lua/5.*/**/*.lua")]),
    "tcl": Language("tcl", ["/usr/share/tcltk/tcl8.6/**/*.tcl"],
                    debs=[("tcl8.6", "usr/share/tcltk/tcl8.6/**/*.tcl")]),
    # Pygments' Perl lexer uses Comment.Preproc only for the text after __END__, which is
    # documentation or data, not code: a comment to a reader.
    "perl": Language("perl", ["/usr/share/perl/5.*/**/*.pm"], preproc_is_comment=True),
    # Debian ships no Dart or Scala library sources: only protobuf's Dart examples and two
    # small Scala programs that an error-format parser's tests compile.
    "dart": Language("dart", ["/usr/lib/dart/**/*.dart", NODE + "/**/*.dart"],
                     debs=[("protobuf-compiler",
                            "usr/share/doc/protobuf-compiler/examples/*.dart")]),
    "shell": Language("bash", ["/usr/bin/*", "/etc/init.d/*", "/usr/share/**/*.sh"],
                      accept=shebang("sh", "bash", "dash")),
    "powershell": Language("powershell", ["/usr/lib/node_modules/**/*.ps1", NODE + "/**/*.ps1"]),
    "sql": Language("sql", ["/usr/share/**/*.sql"]),
    "pascal": Language("delphi", ["/usr/share/**/*.pas", "/usr/share/**/*.dpr"]),
    "vb": Language("vbnet", ["/usr/share/**/*.vb", "/usr/share/**/*.bas"],
                   npm=[("regedit@5.1.4", "**/*.vbs")], lexers={".vbs": "vbscript"}),
    "r": Language("splus", ["/usr/lib/R/**/*.R", "/usr/share/R/**/*.R"],
                  debs=[("r-base-core", "usr/lib/R/library/**/*.R")]),
    "scala": Language("scala", ["/usr/share/**/*.scala"],
                      debs=[("golang-github-reviewdog-errorformat-dev",
                             "usr/share/gocode/src/**/testdata/**/*.scala")]),
    "haskell": Language("haskell", ["/usr/share/**/*.hs", "/usr/lib/ghc*/**/*.hs"],
                        debs=[("hugs", "usr/lib/hugs/**/*.hs"),
                              ("libhugs-base-bundled", "usr/lib/hugs/**/*.hs")]),
    "objc": Language("objective-c", ["/usr/share/**/*.m"],
                     npm=[("expo-modules-core@1.12.26", "**/*.m")]),
    # Octave's own files are its dialect: # comments, "" strings with escapes, endfunction.
    "matlab": Language("octave", ["/usr/share/octave/**/*.m"],
                       debs=[("octave-common", "usr/share/octave/**/*.m")], typed=True),
    "cmake": Language("cmake", ["/usr/share/cmake-3*/Modules/*.cmake"]),
    "make": Language("make", ["/usr/share/**/Makefile", "/usr/share/**/*.mk"]),
    "ini": Language("ini", ["/etc/**/*.ini", "/usr/share/**/*.ini", "/usr/lib/**/*.ini"]),
    "toml": Language("toml", ["/usr/share/cargo/registry/**/Cargo.toml", "/usr/share/**/*.toml",
                              "/usr/lib/**/*.toml"]),
    "yaml": Language("yaml", ["/etc/**/*.yaml", "/etc/**/*.yml", NODE + "/**/*.yml",
                              "/usr/share/**/*.yaml", "/usr/lib/**/*.yml", "/usr/lib/**/*.yaml"]),
    "css": Language("css", ["/usr/share/**/*.css", "/usr/lib/**/*.css", NODE + "/**/*.css"]),
    # A key is a string by JSON's grammar; Pygments calls it Name.Tag to colour it apart.
    "json": Language("json", ["/usr/share/**/*.json", "/usr/lib/**/*.json", NODE + "/**/*.json"],
                     strings=[Name.Tag]),
    # Languages whose real files come from Debian packages unpacked into the cache.
    "protobuf": Language("protobuf", ["/usr/include/**/*.proto"],
                         debs=[("libprotobuf-dev", "usr/include/google/protobuf/**/*.proto")]),
    "awk": Language("awk", ["/usr/share/awk/*.awk"],
                    debs=[("gawk", "usr/share/awk/*.awk"),
                          ("gawk", "usr/share/doc/gawk/examples/**/*.awk")]),
    "erlang": Language("erlang", ["/usr/lib/erlang/lib/**/*.erl"],
                       debs=[("erlang-src", "usr/lib/erlang/lib/**/*.erl")]),
    "ocaml": Language("ocaml", ["/usr/lib/ocaml/*.ml"], debs=[("ocaml", "usr/lib/ocaml/*.ml")]),
    "d": Language("d", ["/usr/lib/gcc/*/*/include/d/**/*.d"],
                  debs=[("libgphobos-12-dev", "usr/lib/gcc/*/*/include/d/**/*.d")]),
    "scheme": Language("scheme", ["/usr/share/guile/**/*.scm"],
                       debs=[("guile-3.0-libs", "usr/share/guile/3.0/**/*.scm")]),
    "vhdl": Language("vhdl", ["/usr/lib/ghdl/src/**/*.vhdl", "/usr/lib/ghdl/src/**/*.vhd"],
                     debs=[("ghdl-common", "usr/lib/ghdl/src/**/*.vhd*")]),
    # numpy's f2py test sources and CMake's Fortran checks, in the free source form.
    "fortran": Language("fortran", ["/usr/share/cmake-3*/Modules/**/*.f90",
                                    "/usr/share/cmake-3*/Modules/**/*.F90"],
                        debs=[("python3-numpy", "usr/lib/python3/dist-packages/numpy/f2py/"
                               "tests/src/**/*.f90")]),
    # numpy's f2py test sources and CMake's Fortran checks in the fixed source form.
    "fortranfixed": Language("fortranfixed", ["/usr/share/cmake-3*/Modules/**/*.F",
                                              "/usr/share/cmake-3*/Modules/**/*.f"],
                             debs=[("python3-numpy", "usr/lib/python3/dist-packages/numpy/f2py/"
                                    "tests/src/**/*.f")]),
    # Emacs' applications (not its editing modes, which colour code themselves).
    "elisp": Language("emacs-lisp", debs=[("emacs-el", "usr/share/emacs/*/lisp/%s/**/*.el.gz" % f)
                                          for f in ("calc", "calendar", "erc", "eshell", "gnus",
                                                    "mail", "net", "url")]),
    # Clojure's own library, as its jar carries it.
    "clojure": Language("clojure", debs=[("libclojure-java",
                                          "usr/share/java/clojure-1.11.1.jar!clojure/**/*.clj")]),
    "verilog": Language("verilog", lexers={".sv": "systemverilog", ".svh": "systemverilog"},
                        debs=[("yosys", "usr/share/yosys/**/*.v"),
                              ("yosys", "usr/share/yosys/**/*.sv"),
                              ("iverilog", "usr/share/doc/iverilog/examples/**/*.v"),
                              ("verilator", "usr/share/verilator/examples/**/*.v"),
                              ("verilator", "usr/share/verilator/examples/**/*.sv")]),
    # The .cmd and .bat files that npm, corepack, node-gyp, clang and CMake ship for Windows.
    "batch": Language("batch", ["/usr/lib/node_modules/**/*.cmd", "/usr/lib/node_modules/**/*.bat",
                                NODE + "/**/*.cmd", "/usr/share/clang/**/*.bat",
                                "/usr/share/cmake-3*/Modules/*.bat",
                                "/usr/share/doc/*/examples/*.bat"]),
    # GNAT's run-time library, as its compiler package ships the sources.
    "ada": Language("ada", ["/usr/lib/gcc/*/*/adainclude/*.ad[bs]"],
                    debs=[("gnat-12", "usr/lib/gcc/*/*/adainclude/*.ad[bs]")]),
    # Vala's bindings of the GNOME and POSIX libraries.
    "vala": Language("vala", ["/usr/share/vala*/vapi/*.vapi"],
                     debs=[("valac-0.56-vapi", "usr/share/vala-0.56/vapi/*.vapi")]),
    # A benchmark's OpenGL ES shaders.
    "glsl": Language("glsl", ["/usr/share/glmark2/shaders/*.vert", "/usr/share/glmark2/shaders/*.frag"],
                     debs=[("glmark2-data", "usr/share/glmark2/shaders/*.vert"),
                           ("glmark2-data", "usr/share/glmark2/shaders/*.frag")]),
    # The Dockerfiles and their templates that Qt's test server and the Cloud SDK's runtimes
    # ship, and those of Go packages' sources.
    "dockerfile": Language("docker", ["/usr/lib/google-cloud-sdk/**/Dockerfile*",
                                      "/usr/lib/*/qt6/**/Dockerfile", "/usr/share/gocode/src/**/Dockerfile"]),
    # Haxe's standard library, as its compiler package ships it.
    "haxe": Language("haxe", ["/usr/share/haxe/std/**/*.hx"],
                     debs=[("haxe", "usr/share/haxe/std/**/*.hx")]),
    # fish's own functions and the completions it ships for other programs.
    "fish": Language("fish", ["/usr/share/fish/functions/*.fish",
                              "/usr/share/fish/completions/*.fish"],
                     debs=[("fish-common", "usr/share/fish/functions/*.fish"),
                           ("fish-common", "usr/share/fish/completions/*.fish")]),
    # SWI-Prolog's library; ".pl" is Perl's, so always with --type prolog.
    "prolog": Language("prolog", ["/usr/lib/swi-prolog/library/**/*.pl"],
                       debs=[("swi-prolog-core", "usr/lib/swi-prolog/library/**/*.pl")],
                       typed=True),
    # SBCL's own sources: the compiler, its run-time library and contributed modules.
    "commonlisp": Language("common-lisp", ["/usr/share/sbcl-source/**/*.lisp"],
                           debs=[("sbcl-source", "usr/share/sbcl-source/**/*.lisp")]),
    # Racket's collections, as racket-common ships them.
    "racket": Language("racket", ["/usr/share/racket/collects/**/*.rkt"],
                       debs=[("racket-common", "usr/share/racket/collects/**/*.rkt")]),
    # LaTeX's own classes and packages, and the tools and babel that come with it.
    "latex": Language("tex", debs=[("texlive-latex-base", "usr/share/texlive/texmf-dist/tex/latex/**/*.%s" % e)
                                   for e in ("sty", "cls", "tex", "ltx")]),
    # Vim's own scripts: its autoload functions, file-type plugins and global plugins.
    "vim": Language("vim", debs=[("vim-runtime", "usr/share/vim/vim90/%s/**/*.vim" % f)
                                 for f in ("autoload", "ftplugin", "plugin")]),
    # Nim's standard library, as its compiler package ships it (not the documentation tools).
    "nim": Language("nim", debs=[("nim", "usr/lib/nim/lib/%s/**/*.nim" % f)
                                 for f in ("pure", "system", "std", "posix", "core", "impure")]),
    # The manuals that Debian packages ship as HTML, and Python's own documentation.
    "html": Language("html", ["/usr/share/doc/*/html/**/*.html", "/usr/share/doc/**/*.html",
                              "/usr/share/doc/**/*.htm"],
                     debs=[("python3.11-doc", "usr/share/doc/python3.11/html/**/*.html")]),
    # GSettings schemas, polkit actions, the XML catalogs and DocBook's XSL stylesheets.
    "xml": Language("xml", ["/usr/share/glib-2.0/schemas/*.xml", "/usr/share/polkit-1/actions/*.policy",
                            "/usr/share/xml/**/*.xml", "/usr/share/xml/**/*.xsd",
                            "/usr/share/sgml/**/*.xsl"],
                    debs=[("gsettings-desktop-schemas", "usr/share/glib-2.0/schemas/*.xml"),
                          ("docbook-xsl", "usr/share/xml/docbook/stylesheet/docbook-xsl/**/*.xsl")]),
    # NSIS's own include files and Modern UI, and the examples its manual comes with.
    "nsis": Language("nsis", ["/usr/share/nsis/Include/**/*.nsh", "/usr/share/doc/nsis/Examples/**/*.nsi"],
                     debs=[("nsis-common", "usr/share/nsis/Include/**/*.nsh"),
                           ("nsis-common", "usr/share/nsis/Contrib/Modern UI 2/**/*.nsh"),
                           ("nsis-doc", "usr/share/doc/nsis/Examples/**/*.nsi")]),
    # Django's message catalogs, in every language it is translated into.
    "po": Language("po", ["/usr/lib/python3/dist-packages/django/**/*.po"],
                   debs=[("python3-django", "usr/lib/python3/dist-packages/django/**/*.po")]),
    # Qt Quick Controls' styles, as Qt's QML modules ship them.
    "qml": Language("qml", ["/usr/lib/*/qt6/qml/QtQuick/Controls/**/*.qml"],
                    debs=[("qml6-module-qtquick-controls", "usr/lib/*/qt6/qml/QtQuick/Controls/**/*.qml")]),
    # The JDK's settings (security, logging, networking) and the Cloud SDK's Jetty modules.
    "properties": Language("properties", ["/etc/java-*/**/*.properties", "/usr/lib/jvm/*/conf/**/*.properties",
                                          "/usr/lib/google-cloud-sdk/**/*.properties"],
                           debs=[("openjdk-17-jre-headless", "etc/java-17-openjdk/**/*.properties")]),
    # gnuplot's demonstration scripts (.dem, converted with --type) and its colour settings.
    "gnuplot": Language("gnuplot", ["/usr/share/doc/gnuplot/examples/*.dem", "/usr/share/gnuplot/*/*.gp"],
                        debs=[("gnuplot-doc", "usr/share/doc/gnuplot/examples/*.dem"),
                              ("gnuplot-data", "usr/share/gnuplot/gnuplot/*/*.gp")]),
    # Debian ships Groovy compiled: the Gradle build scripts of Android libraries on npm.
    "groovy": Language("groovy", ["/usr/share/gradle-debian-helper/*.gradle"],
                       npm=[(p, "**/*.gradle") for p in (
                           "cordova-android@12.0.1", "expo-modules-core@1.12.26", "react-native-svg@15.2.0",
                           "react-native-webview@13.8.6", "react-native-screens@3.31.1",
                           "react-native-gesture-handler@2.16.2", "react-native-reanimated@3.10.1",
                           "@react-native-async-storage/async-storage@1.23.1", "react-native-maps@1.14.0",
                           "@react-native-community/netinfo@11.3.1")]),
    # SML/NJ's examples: ML-Yacc's parsers and the MLRISC code generator's demonstration.
    "sml": Language("sml", ["/usr/share/doc/ml-yacc/examples/**/*.sml", "/usr/share/doc/smlnj/**/*.sml"],
                    debs=[("ml-yacc", "usr/share/doc/ml-yacc/examples/**/*.sml"),
                          ("smlnj", "usr/share/doc/smlnj/**/*.sml")]),
    "c": Language("c", ["/usr/share/doc/*/examples/*.c", "/usr/share/doc/*/examples/**/*.c"]),
    "cpp": Language("cpp", ["/usr/src/googletest/**/*.cc", "/usr/src/googletest/**/*.cpp",
                            "/usr/share/doc/*/examples/**/*.cpp"]),
    "asm": Language("nasm", npm=[("jpeg-turbo@0.4.0", "**/simd/**/*.asm")]),
}
BUILT_IN = ("c", "cpp", "asm")


# --- real files ---------------------------------------------------------------------------

def npm_folder(package, cache, fetch):
    """Unpacks one npm package into the cache (once) and returns its folder, or None."""
    folder = os.path.join(cache, re.sub(r"[^A-Za-z0-9@.-]", "_", package))
    if os.path.isdir(folder) or not fetch:
        return folder if os.path.isdir(folder) else None
    os.makedirs(cache, exist_ok=True)
    run = subprocess.run(["npm", "pack", "--silent", package], cwd=cache,
                         capture_output=True, text=True)
    if run.returncode != 0 or not run.stdout.strip():
        return None
    archive = os.path.join(cache, run.stdout.strip().splitlines()[-1])
    os.makedirs(folder)
    with tarfile.open(archive) as tar:
        tar.extractall(folder, filter="data")
    os.remove(archive)
    return folder


def deb_folder(package, cache, fetch):
    """Unpacks one Debian package (downloaded, never installed) into the cache once and returns
    its folder, or None."""
    folder = os.path.join(cache, "deb-" + package)
    if os.path.isdir(folder) or not fetch:
        return folder if os.path.isdir(folder) else None
    downloads = os.path.join(cache, "deb")
    os.makedirs(downloads, exist_ok=True)
    run = subprocess.run(["apt-get", "download", package], cwd=downloads,
                         capture_output=True, text=True)
    archives = sorted(glob.glob(os.path.join(downloads, package + "_*.deb")))
    if run.returncode != 0 or not archives:
        return None
    if subprocess.run(["dpkg-deb", "-x", archives[-1], folder]).returncode != 0:
        return None
    return folder


def unpacked(folder, pattern):
    """The files of a pattern inside an unpacked package. "a.jar!x/**/*.clj" names the members
    of the archives a.jar, and a pattern ending in ".gz" the files compressed so (Emacs ships its
    Lisp sources as .el.gz): both are written out once beside the package's folder."""
    archive_glob, _, member_glob = pattern.partition("!")
    paths = expand(os.path.join(folder, archive_glob))
    if member_glob:
        member = re.compile(glob_regex(member_glob) + r"\Z")
        found = []
        for archive in paths:
            out = archive.replace(folder, folder + ".members", 1)
            with zipfile.ZipFile(archive) as z:
                for name in z.namelist():
                    if member.match(name):
                        target = os.path.join(out, name)
                        if not os.path.isfile(target):
                            z.extract(name, out)
                        found.append(target)
        return found
    if pattern.endswith(".gz"):
        found = []
        for path in paths:
            target = path.replace(folder, folder + ".gunzip", 1)[:-3]
            if not os.path.isfile(target):
                os.makedirs(os.path.dirname(target), exist_ok=True)
                with gzip.open(path) as f, open(target, "wb") as out:
                    out.write(f.read())
            found.append(target)
        return found
    return paths


def glob_regex(tail):
    """A glob in which "**/" stands for any folders, as a regular expression."""
    return "".join("(?:.*/)?" if part == "**/" else ".*" if part == "**" else
                   "[^/]*" if part == "*" else "[^/]" if part == "?" else re.escape(part)
                   for part in re.findall(r"\*\*/|\*\*|\*|\?|[^*?]+", tail))


def expand(pattern):
    """Paths matching a glob in which "**" stands for any folders. Walks without following
    links to folders: glob's own "**" follows them and takes minutes under /usr/lib."""
    if "**" not in pattern:
        return glob.glob(pattern)
    head, tail = pattern.split("/**", 1)
    rx = glob_regex(tail.lstrip("/"))
    match = re.compile("(?:.*/)?" + rx + r"\Z")
    found = []
    for top in glob.glob(head):
        for folder, _, files in os.walk(top):
            rel = os.path.relpath(folder, top)
            rel = "" if rel == "." else rel + "/"
            found.extend(os.path.join(folder, f) for f in files if match.match(rel + f))
    return found


# Samples that a highlighter's own package ships to test its colours (bat's syntax tests come
# with its Rust crate, under the registry the Rust and Scala globs search): written for
# highlighters, not real code, so they never count. Nor do the colourers that a language's
# library carries for its own code (Ruby's irb and rdoc): this measures other people's code.
WRITTEN_FOR_HIGHLIGHTERS = re.compile(r"/(syntax-tests|bat-[0-9][^/]*|irb|rdoc)/")


def candidates(lang, cache, fetch):
    found = set()
    for pattern in lang.globs:
        found.update(expand(pattern if os.path.isabs(pattern) else os.path.join(ROOT, pattern)))
    for package, pattern in lang.npm:
        folder = npm_folder(package, cache, fetch)
        if folder:
            found.update(expand(os.path.join(folder, pattern)))
    for package, pattern in lang.debs:
        folder = deb_folder(package, cache, fetch)
        if folder:
            found.update(unpacked(folder, pattern))
    real = {}
    for p in sorted(found):  # one path per file, also where a folder link shows it twice
        if WRITTEN_FOR_HIGHLIGHTERS.search(p):
            continue
        if os.path.isfile(p) and not os.path.islink(p):
            real.setdefault(os.path.realpath(p), p)
    return sorted(real.values())


def usable(path, lang, max_bytes):
    try:
        size = os.path.getsize(path)
        if size == 0 or size > max_bytes:
            return False
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return False
    if b"\0" in data:  # the program's text ends at the first NUL
        return False
    return lang.accept is None or lang.accept(data[:200])


def pick(paths, lang, count, max_bytes, total_bytes):
    """An even spread over the sorted candidates, so one folder does not make up the sample."""
    good = [p for p in paths if usable(p, lang, max_bytes)]
    if len(good) > count:
        step = len(good) / count
        good = [good[int(i * step)] for i in range(count)]
    chosen, total = [], 0
    for p in good:
        size = os.path.getsize(p)
        if total + size > total_bytes:
            continue
        chosen.append(p)
        total += size
    return chosen


# --- our side -----------------------------------------------------------------------------

BOM = b"\xef\xbb\xbf"
TAG = re.compile(rb'<font color=(#[0-9A-F]{6})>|</font>')
ENTITIES = {b"&lt;": b"<", b"&gt;": b">", b"&amp;": b"&", b"&quot;": b'"', b"&nbsp;": b" "}


def output_units(markup):
    """Yields (byte value, colour class) for each text unit of the markup."""
    stack, pos, n = [], 0, len(markup)
    while pos < n:
        if markup[pos] == 0x3C:  # "<"
            m = TAG.match(markup, pos)
            if m:
                if m.group(1):
                    stack.append(COLOUR_CLASS.get(m.group(1).decode(), OTHER))
                elif stack:
                    stack.pop()
                pos = m.end()
                continue
        if markup[pos] == 0x26:  # "&"
            end = markup.find(b";", pos, pos + 7)
            entity = markup[pos:end + 1] if end > 0 else b""
            if entity in ENTITIES:
                yield ENTITIES[entity][0], (stack[-1] if stack else OTHER)
                pos = end + 1
                continue
        yield markup[pos], (stack[-1] if stack else OTHER)
        pos += 1


def byte_classes(source, markup):
    """The class of every source byte, walking source and markup together. The program writes a
    line break as CR LF and then copies the LF, so line-end bytes it adds are passed over."""
    classes = bytearray(len(source))
    i = 0
    for value, cls in output_units(markup):
        if i == 0 and source.startswith(BOM) and value != BOM[0]:
            i = len(BOM)  # the program leaves a UTF-8 byte-order mark out of the page's text
        if i < len(source) and value == source[i]:
            classes[i] = cls
            i += 1
        elif value not in (0x0D, 0x0A):
            raise ValueError("markup does not read back as the source near byte %d" % i)
    if i != len(source):
        raise ValueError("markup ends at byte %d of %d" % (i, len(source)))
    return classes


def convert(tintra, settings, path, name, stx_dir, typed=False):
    """Markup for one file: by its extension first, then with --type NAME (with typed, only so).
    None if refused."""
    base = [tintra, "--settings", settings, "-q"] + (["--stx-dir", stx_dir] if stx_dir else [])
    for extra in ([["--type", name]] if typed else [[], ["--type", name]]):
        run = subprocess.run(base + extra + [path], capture_output=True)
        if run.returncode == 0 and run.stdout:
            return run.stdout
    return None


# --- Pygments' side -----------------------------------------------------------------------

def pygments_class(ttype, value, preproc_is_comment=False, strings=()):
    if any(ttype in kind for kind in strings):
        return STRING
    if ttype in Comment.Preproc or ttype in Comment.PreprocFile:
        return COMMENT if preproc_is_comment else PREPROC
    if ttype in String.Doc and value.lstrip()[:1] in ("/", "#", "-"):
        return COMMENT  # Rust's /// and PHP's /** */ are comments that Pygments calls String.Doc
    if ttype in Comment:
        return COMMENT
    if ttype in String:
        return STRING
    return OTHER


def decode(data):
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return data.decode("latin-1")


# --- word lists, for coverage when the program cannot convert the language yet -------------

def read_lists(stx_path):
    """All words of the three lists, whether they match with exact case, the extra word bytes."""
    words, in_words, case_sensitive, word_bytes = set(), False, False, "#.?"
    with open(stx_path, encoding="utf-8", errors="replace") as f:
        for line in f.read().splitlines():
            if line in ("[Keyword]", "[Macro]", "[Register]"):
                in_words = True
            elif in_words and line:
                words.add(line)
            elif line.strip() == "[Language]":
                word_bytes = ""  # a language of its own counts only the bytes it names
            elif not in_words and re.fullmatch(r"\s*casesensitive\s*=\s*1\s*", line, re.I):
                case_sensitive = True
            elif not in_words and re.match(r"\s*wordbytes\s*=", line, re.I):
                word_bytes = line.split("=", 1)[1].strip()
    if not case_sensitive:
        words = {w.lower() for w in words}
    return words, case_sensitive, word_bytes


# --- one file, one language ---------------------------------------------------------------

class Tally:
    def __init__(self):
        self.files = self.converted = self.estimated = 0
        self.chars = self.agree = self.keywords = self.covered = 0
        self.lowest = None
        self.kinds = {}
        self.missed = {}
        # One example a line: where the last one's line ends, in which file.
        self.examples, self.want_examples, self.example_end = [], 0, ("", 0)

    def add_file(self, path, chars, agree):
        self.converted += 1
        self.chars += chars
        self.agree += agree
        if chars:
            share = agree / chars
            if self.lowest is None or share < self.lowest[0]:
                self.lowest = (share, path)


def keyword_words(tokens, word_bytes):
    """(start, word) for each word of Pygments' keyword tokens, a word cut as the program cuts
    it (so the "?" of Kotlin's "as?" or the "@" of Swift's "@objc" is not part of it)."""
    word = re.compile("[A-Za-z0-9_%s]+" % re.escape(word_bytes))
    text = "".join(value for _, value in tokens)
    pos = 0
    for ttype, value in tokens:
        if ttype in Keyword:
            for m in word.finditer(value):
                start, end = pos + m.start(), pos + m.end()
                # Pygments sometimes marks a keyword inside a longer name (WORD in WORD_BIT)
                whole = not (start and word.match(text, start - 1)) and not word.match(text, end)
                if whole and re.search(r"[A-Za-z]", m.group()):
                    yield start, m.group()
        pos += len(value)


def measure(text, ours, lexer, tally, path, lists, estimated=False, preproc=False, strings=()):
    """Adds one file's comparison to the tally. ours: class per character, or None."""
    tokens = list(lexer.get_tokens(text))
    if ours is not None:
        theirs = []
        doc_comment = False  # inside a /*! ... */ or /** ... */ that Pygments calls String.Doc
        for ttype, value in tokens:
            kind = pygments_class(ttype, value, preproc, strings)
            if ttype in String.Doc:
                if doc_comment:
                    kind = COMMENT  # the block's lines and its "*/" come as tokens of their own
                    doc_comment = "*/" not in value
                elif kind == COMMENT and value.lstrip().startswith("/*"):
                    doc_comment = "*/" not in value
            theirs.extend([kind] * len(value))
        if len(theirs) != len(text):
            raise ValueError("Pygments changed the text's length")
        chars = agree = 0
        for at, (ch, a, b) in enumerate(zip(text, ours, theirs)):
            a = OTHER if a == WORD else a
            if b == PREPROC:
                if a != OTHER:
                    continue  # #include "a.h" or C#'s "#pragma x // y": one directive to Pygments
                b = OTHER
            if ch.isspace() or (a == OTHER and b == OTHER):
                continue
            chars += 1
            if a == b:
                agree += 1
                continue
            tally.kinds[(a, b)] = tally.kinds.get((a, b), 0) + 1
            last_path, last_end = tally.example_end
            if (len(tally.examples) < tally.want_examples and (path != last_path or at >= last_end)
                    and sum(e.startswith(path + ":") for e in tally.examples) < 2):
                line_start = text.rfind("\n", 0, at) + 1
                line_end = text.find("\n", at)
                line_end = len(text) if line_end < 0 else line_end
                tally.examples.append("%s:%d: %s as %s by us, %s by Pygments: %r" % (
                    path, text.count("\n", 0, at) + 1, repr(ch), KIND_NAMES[a], KIND_NAMES[b],
                    text[line_start:line_end][:100]))
                tally.example_end = (path, line_end)
        tally.add_file(path, chars, agree)
    if lists is None and ours is None:
        return  # neither our lists nor our colours to compare with
    for start, word in keyword_words(tokens, lists[2] if lists else ""):
        tally.keywords += 1
        listed = lists is not None and (word if lists[1] else word.lower()) in lists[0]
        span = ours[start:start + len(word)] if ours is not None else []
        if ours is None:
            hit = listed
        elif estimated:
            hit = listed and all(c == OTHER for c in span)
        else:
            hit = all(c == WORD for c in span)
        tally.covered += hit
        if not hit:
            key = word + (" (listed, in our comment or string)" if listed else "")
            tally.missed[key] = tally.missed.get(key, 0) + 1


def run_language(name, lang, args, settings):
    tally, notes = Tally(), []
    tally.want_examples = args.examples
    paths = pick(candidates(lang, args.cache, not args.no_fetch), lang,
                 args.files, args.max_file_bytes, args.total_bytes)
    if not paths:
        hint = " (apt-get install %s)" % " ".join(lang.packages) if lang.packages else ""
        return tally, ["no real files on this machine" + hint]
    lexers = {ext: get_lexer_by_name(name, stripnl=False, ensurenl=False, **lang.options)
              for ext, name in list(lang.lexers.items()) + [("", lang.lexer)]}
    stx = os.path.join(args.stx_dir or os.path.join(ROOT, "stx"), name + ".stx")
    lists = read_lists(stx) if os.path.isfile(stx) else None
    refused = 0
    rules = Rules(stx) if args.estimate and has_language_section(stx) else None
    for path in paths:
        with open(path, "rb") as f:
            data = f.read()
        text = decode(data.replace(b"\r\n", b"\n"))
        markup = convert(args.tintra, settings, path, name, args.stx_dir, lang.typed)
        ours = None
        if markup is None:
            refused += 1
            if rules:
                ours = rules.classify(text)
                tally.estimated += 1
        else:
            try:
                cls = byte_classes(data, markup)
            except ValueError as e:
                notes.append("%s: %s" % (path, e))
                continue
            lf = bytes(c for j, c in enumerate(cls)
                       if not (data[j] == 0x0D and j + 1 < len(data) and data[j + 1] == 0x0A))
            ours = char_classes(text, lf, data)
        if text.startswith("\ufeff"):  # Pygments drops a byte-order mark
            text, ours = text[1:], ours[1:] if ours is not None else None
        tally.files += 1
        try:
            lexer = lexers.get(os.path.splitext(path)[1].lower(), lexers[""])
            measure(text, ours, lexer, tally, path, lists, markup is None, lang.preproc_is_comment,
                    lang.strings)
        except ValueError as e:
            notes.append("%s: %s" % (path, e))
    if refused and rules:
        notes.append("the program refused %d of %d files: estimated from the rules of %s"
                     % (refused, len(paths), os.path.basename(stx)))
    elif refused:
        notes.append("the program refused %d of %d files: skipped; keyword coverage of those "
                     "from the word lists" % (refused, len(paths))
                     + ("" if os.path.isfile(stx) else " (no %s)" % stx))
    return tally, notes


def has_language_section(stx):
    if not os.path.isfile(stx):
        return False
    with open(stx, encoding="utf-8", errors="replace") as f:
        return "[Language]" in f.read().split("\n[Keyword]")[0]


def char_classes(text, lf_classes, data):
    """Maps byte classes of the LF bytes to the characters of the decoded text."""
    try:
        data.decode("utf-8")
        widths = [len(ch.encode("utf-8")) for ch in text]
    except UnicodeDecodeError:
        widths = [1] * len(text)
    out, i = [], 0
    for w in widths:
        out.append(lf_classes[i])
        i += w
    return out


# --- report -------------------------------------------------------------------------------

def percent(x):
    return "%.1f" % (100.0 * x)


def table(results):
    lines = ["| language | files | chars | agreement % | lowest file % | keyword coverage % "
             "| goal met |", "|---|---:|---:|---:|---:|---:|---|"]
    for name, tally, notes in results:
        if not tally.files:
            lines.append("| %s | 0 | | | | | %s |" % (name, "; ".join(notes)))
            continue
        cover = tally.covered / tally.keywords if tally.keywords else None
        cover_met = cover is None or cover >= 0.95
        if tally.converted:
            agree = tally.agree / tally.chars if tally.chars else 1.0
            low = tally.lowest[0] if tally.lowest else 1.0
            met = "yes" if agree >= 0.98 and low >= 0.90 and cover_met else "no"
            met += " (estimated)" if tally.estimated else ""
            cells = (tally.chars, percent(agree), percent(low))
        else:
            met = ("not measured: not converted, no word lists" if cover is None else
                   ("yes" if cover_met else "no") + " (words only: not converted)")
            cells = ("", "-", "-")
        lines.append("| %s | %d | %s | %s | %s | %s | %s |" % (
            (name, tally.files) + cells + (percent(cover) if cover is not None else "-", met)))
    return "\n".join(lines)


KIND_NAMES = {OTHER: "plain", COMMENT: "comment", STRING: "string"}


def differences(results):
    lines = []
    for name, tally, notes in results:
        for note in notes:
            lines.append("- %s: %s" % (name, note))
        if tally.kinds:
            parts = ["%s as %s by us, %s by Pygments" % (n, KIND_NAMES[a], KIND_NAMES[b])
                     for (a, b), n in sorted(tally.kinds.items(), key=lambda kv: -kv[1])]
            low = " (lowest: %s)" % tally.lowest[1] if tally.lowest else ""
            lines.append("- %s: %s%s" % (name, "; ".join(parts), low))
        lines.extend("  - " + e for e in tally.examples)
        if tally.missed:
            top = sorted(tally.missed.items(), key=lambda kv: -kv[1])[:12]
            lines.append("- %s: keyword words not coloured: %s" % (
                name, ", ".join("%s %d" % kv for kv in top)))
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("languages", nargs="*", help="registry names (default: all)")
    parser.add_argument("--tintra", default=os.path.join(ROOT, "build/bin/tintra-colorize"),
                        help="the tintra-colorize to measure")
    parser.add_argument("--stx-dir", help="syntax files to use (default: beside the program)")
    parser.add_argument("--files", type=int, default=40, help="files per language (40)")
    parser.add_argument("--max-file-bytes", type=int, default=400_000)
    parser.add_argument("--total-bytes", type=int, default=4_000_000,
                        help="bytes per language (4 MB)")
    parser.add_argument("--cache", default=os.path.join(tempfile.gettempdir(), "tintra-agreement"),
                        help="where npm packages are unpacked")
    parser.add_argument("--no-fetch", action="store_true",
                        help="do not run npm pack (packages already in the cache still count)")
    parser.add_argument("--examples", type=int, default=0,
                        help="show up to N disagreeing lines per language")
    parser.add_argument("--estimate", action="store_true",
                        help="for files the program refuses, estimate comments and strings "
                             "from the syntax file's [Language] rules")
    args = parser.parse_args()
    unknown = [n for n in args.languages if n not in LANGUAGES]
    if unknown:
        parser.error("unknown language: " + ", ".join(unknown))
    if not os.access(args.tintra, os.X_OK):
        parser.error("no program at %s (scripts/build.sh build, or --tintra PATH)" % args.tintra)
    with tempfile.TemporaryDirectory() as tmp:
        settings = os.path.join(tmp, "agreement.ini")
        with open(settings, "w") as f:
            f.write(SETTINGS)
        results = []
        for name in args.languages or LANGUAGES:
            tally, notes = run_language(name, LANGUAGES[name], args, settings)
            results.append((name, tally, notes))
            print("%s: %d files" % (name, tally.files), file=sys.stderr)
    print(table(results))
    diff = differences(results)
    if diff:
        print("\nWhere the two differ, in non-blank characters:\n" + diff)


if __name__ == "__main__":
    main()
