// The reader-test fixtures: how each one is decoded and which character set its page declares.
// A UTF-8 source with non-ASCII bytes gets a UTF-8 page; everything else (also GB2312 text that
// happens to be valid UTF-8) a page labelled gb2312, which browsers decode with their GBK decoder.
//
// A fixture of a language with a syntax file names that language (its registry name, as
// `--list-types` prints it). Most are found by their extension or file name; `type` is passed
// as `--type` where neither can say the language (a .m file is Objective-C unless told).
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const fixtureDir = path.join(path.dirname(fileURLToPath(import.meta.url)), 'fixtures');

// The built-in rules: C, C++ and assembly.
const builtinFixtures = [
  { name: 'lf_plain.c', encoding: 'utf-8', page: 'GBK' },
  { name: 'crlf_code.cpp', encoding: 'utf-8', page: 'GBK' },
  { name: 'utf8_comments.c', encoding: 'utf-8', page: 'UTF-8' },
  { name: 'utf8_bom.c', encoding: 'utf-8', page: 'UTF-8' },
  { name: 'gbk_comments.c', encoding: 'gb18030', page: 'GBK' },
  { name: 'gb2312_short.c', encoding: 'gb18030', page: 'GBK' },
  { name: 'lf_code.asm', encoding: 'utf-8', page: 'GBK' },
];

// One UTF-8 fixture per language, then a few in GBK.
const utf8 = (name, language, extra = {}) => ({
  name,
  encoding: 'utf-8',
  page: 'UTF-8',
  language,
  ...extra,
});
const gbk = (name, language) => ({ name, encoding: 'gb18030', page: 'GBK', language });

const languageFixtures = [
  utf8('lang_ada.adb', 'ada'),
  utf8('lang_awk.awk', 'awk'),
  utf8('lang_batch.bat', 'batch'),
  utf8('lang_clojure.clj', 'clojure'),
  utf8('lang_commonlisp.lisp', 'commonlisp'),
  utf8('lang_cmake.cmake', 'cmake'),
  utf8('lang_csharp.cs', 'csharp'),
  utf8('lang_css.css', 'css'),
  utf8('lang_d.d', 'd'),
  utf8('lang_dart.dart', 'dart'),
  utf8('lang_dockerfile.Dockerfile', 'dockerfile'),
  utf8('lang_elisp.el', 'elisp'),
  utf8('lang_erlang.erl', 'erlang'),
  utf8('lang_fish.fish', 'fish'),
  utf8('lang_fortran.f90', 'fortran'),
  utf8('lang_fortranfixed.f', 'fortranfixed'),
  utf8('lang_glsl.frag', 'glsl'),
  utf8('lang_gnuplot.gp', 'gnuplot'),
  utf8('lang_go.go', 'go'),
  utf8('lang_groovy.groovy', 'groovy'),
  utf8('lang_haskell.hs', 'haskell'),
  utf8('lang_haxe.hx', 'haxe'),
  utf8('lang_ini.ini', 'ini'),
  utf8('lang_java.java', 'java'),
  utf8('lang_javascript.js', 'javascript'),
  utf8('lang_json.jsonc', 'json'),
  utf8('lang_kotlin.kt', 'kotlin'),
  utf8('lang_latex.tex', 'latex'),
  utf8('lang_lua.lua', 'lua'),
  utf8('make/Makefile', 'make'),
  utf8('lang_matlab.m', 'matlab', { type: 'matlab' }),
  utf8('lang_nim.nim', 'nim'),
  utf8('lang_nsis.nsi', 'nsis'),
  utf8('lang_objc.m', 'objc'),
  utf8('lang_ocaml.ml', 'ocaml'),
  utf8('lang_pascal.pas', 'pascal'),
  utf8('lang_perl.pl', 'perl'),
  utf8('lang_protobuf.proto', 'protobuf'),
  utf8('lang_php.php', 'php'),
  utf8('lang_po.po', 'po'),
  utf8('lang_powershell.ps1', 'powershell'),
  utf8('lang_properties.properties', 'properties'),
  utf8('lang_python.py', 'python'),
  utf8('lang_qml.qml', 'qml'),
  utf8('lang_r.r', 'r'),
  utf8('lang_ruby.rb', 'ruby'),
  utf8('lang_rust.rs', 'rust'),
  utf8('lang_scala.scala', 'scala'),
  utf8('lang_scheme.scm', 'scheme'),
  utf8('lang_shell.sh', 'shell'),
  utf8('lang_sml.sml', 'sml'),
  utf8('lang_sql.sql', 'sql'),
  utf8('lang_swift.swift', 'swift'),
  utf8('lang_tcl.tcl', 'tcl'),
  utf8('lang_toml.toml', 'toml'),
  utf8('lang_typescript.ts', 'typescript'),
  utf8('lang_vala.vala', 'vala'),
  utf8('lang_vb.vbs', 'vb'),
  utf8('lang_verilog.v', 'verilog'),
  utf8('lang_vhdl.vhd', 'vhdl'),
  utf8('lang_vim.vim', 'vim'),
  utf8('lang_xml.xml', 'xml'),
  utf8('lang_yaml.yaml', 'yaml'),
  gbk('gbk_python.py', 'python'),
  gbk('gbk_php.php', 'php'),
  gbk('gbk_pascal.pas', 'pascal'),
];

// `--languages` picks the language fixtures, else the built-in ones.
export function fixturesOf(languages) {
  return languages ? languageFixtures : builtinFixtures;
}

export function fixturePath(fixture) {
  return path.join(fixtureDir, fixture.name);
}

// The arguments that tell the command line a fixture's language, when its name cannot.
export function typeArguments(fixture) {
  return fixture.type ? ['--type', fixture.type] : [];
}

// The syntax files with lexical rules of their own (a [Language] section) are the languages
// that need a fixture; one without a fixture, or a fixture of no such language, is a failure.
const stxDir = path.join(fixtureDir, '..', '..', '..', 'stx');

function checkEveryLanguageHasAFixture(chosen) {
  const languages = readdirSync(stxDir)
    .filter((file) => file.endsWith('.stx'))
    .filter((file) => /^\[Language\]\r?$/m.test(readFileSync(path.join(stxDir, file), 'utf8')))
    .map((file) => file.slice(0, -'.stx'.length));
  const covered = new Set(chosen.map((fixture) => fixture.language));
  const missing = languages.filter((language) => !covered.has(language));
  const unknown = [...covered].filter((language) => !languages.includes(language));
  if (missing.length || unknown.length) {
    console.log(`FAIL languages without a fixture: ${missing.join(' ') || 'none'}; ` +
      `fixtures of no syntax file: ${unknown.join(' ') || 'none'}`);
    process.exit(1);
  }
}

// The exit status ctest reads as "skipped" (SKIP_RETURN_CODE in CMakeLists.txt).
const SKIPPED = 77;

// Until the command line knows some language of the fixtures, their tests cannot say anything
// about them and are skipped, saying why. Once it knows one, every language fixture runs, so a
// language it still refuses is a failure.
export function skipUnlessLanguagesKnown(colorize, chosen) {
  checkEveryLanguageHasAFixture(chosen);
  const known = execFileSync(colorize, ['--list-types'], { encoding: 'utf8' }).split(/\s+/);
  if (chosen.some((fixture) => fixture.language && known.includes(fixture.language))) return;
  const listed = known.join(' ').trim();
  console.log(`SKIP: tintra-colorize knows none of the fixtures' languages (it lists: ${listed})`);
  process.exit(SKIPPED);
}

// Runs a program on a fixture; a refusal is reported with what the program said, and the
// fixture is passed over, so one refused fixture does not hide how the others read.
export function runOrReport(report, where, program, args, options) {
  try {
    return execFileSync(program, args, { stdio: 'pipe', ...options });
  } catch (error) {
    const said = String(error.stderr ?? '').trim().replaceAll('\n', ' | ') || error.message;
    report.fail(where, `${path.basename(program)} failed: ${said}`);
    return null;
  }
}
