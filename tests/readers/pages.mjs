// The HTML pages as a reader sees them: every fixture goes through `tintra-colorize --document`
// (and, when its path is given, the dialog's file mode), the page is loaded in headless
// Chromium, and its rendered text must be the source's text, line by line, with line numbers off
// and on. The page must also be decoded with the character set its text is in, carry the right
// title (also for a path that holds markup), and a comment must not colour the code after it. A
// fixture the dialog cannot be told the language of (it takes the language from the file's name)
// is checked on the command line only.
//
//   node pages.mjs --colorize PATH [--dialog PATH] [--languages]
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { pathToFileURL } from 'node:url';
import { launchBrowser } from './browser.mjs';
import {
  fixturePath,
  fixturesOf,
  runOrReport,
  skipUnlessLanguagesKnown,
  typeArguments,
} from './fixtures.mjs';
import { Report } from './report.mjs';
import { expectedLines, shownLines } from './source_lines.mjs';

const { values: options } = parseArgs({
  options: {
    colorize: { type: 'string' },
    dialog: { type: 'string' },
    languages: { type: 'boolean', default: false },
  },
});
if (!options.colorize) {
  throw new Error('usage: node pages.mjs --colorize PATH [--dialog PATH] [--languages]');
}
// The programs run in a folder of their own, so paths given relative to here are made absolute.
const colorize = path.resolve(options.colorize);
const dialog = options.dialog && path.resolve(options.dialog);
const fixtures = fixturesOf(options.languages);
if (options.languages) skipUnlessLanguagesKnown(colorize, fixtures);

const TITLE_PREFIX = 'Tintra代码着色器 www.orvel.net - [';

// Runs in the page: the rendered text, how it was decoded, its title, and whether the last
// visible source character has the page's own colour (it is plain code in every fixture). A
// text of digits alone is a line number and is passed over.
function readPage() {
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  let last = null;
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const text = node.data.trim();
    if (text && !/^[0-9]+$/.test(text)) last = node;
  }
  const colorOf = (element) => getComputedStyle(element).color;
  return {
    text: document.body.innerText,
    characterSet: document.characterSet,
    title: document.title,
    headings: document.querySelectorAll('h1').length,
    lastColor: last ? colorOf(last.parentElement) : null,
    bodyColor: colorOf(document.body),
  };
}

async function checkPage(report, page, where, fixture, file, numbered) {
  await page.goto(pathToFileURL(file).href);
  const shown = await page.evaluate(readPage);
  report.check(where, fixture.page, shown.characterSet, 'character set');
  report.check(where, `${TITLE_PREFIX}${file}]`, shown.title, 'title');
  report.check(where, 0, shown.headings, 'headings the page did not have');
  report.check(where, shown.bodyColor, shown.lastColor, 'colour of the last line');
  const expected = expectedLines(fixturePath(fixture), fixture.encoding, { numbered });
  report.compareLines(where, expected, shownLines(shown.text));
}

// Both programs read Tintra.ini from the current folder: a fresh one gives the defaults. Each
// says whether it wrote the page.
function colorizeDocument(report, where, folder, fixture, output, numbered) {
  const args = ['--document', ...typeArguments(fixture), '-o', output];
  if (numbered) args.push('--line-numbers');
  return runOrReport(report, where, colorize, [...args, fixturePath(fixture)], { cwd: folder });
}

function dialogDocument(report, where, folder, fixture, output, numbered) {
  const args = [fixturePath(fixture), output];
  if (numbered) args.push('--line-numbers');
  return runOrReport(report, where, dialog, args, {
    cwd: folder,
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' },
  });
}

const report = new Report();
const { browser, close } = await launchBrowser();
const folder = mkdtempSync(path.join(os.tmpdir(), 'tintra-pages-'));
try {
  const page = await browser.newPage();
  for (const fixture of fixtures) {
    for (const numbered of [false, true]) {
      const mode = numbered ? 'line numbers' : 'no line numbers';
      // A fixture may lie in a folder of its own (a makefile is known by its name alone).
      const output = path.join(folder, `${path.basename(fixture.name)}.htm`);
      const where = `${fixture.name} (${mode})`;
      if (!colorizeDocument(report, where, folder, fixture, output, numbered)) continue;
      await checkPage(report, page, where, fixture, output, numbered);
      if (!dialog || fixture.type) continue;

      // The same output path, so the titles agree and the two pages must match byte for byte;
      // the first page goes first, so a dialog that writes nothing cannot pass on its bytes.
      const fromCommandLine = readFileSync(output);
      rmSync(output);
      const fromDialog = `${fixture.name} (dialog, ${mode})`;
      if (!dialogDocument(report, fromDialog, folder, fixture, output, numbered)) continue;
      await checkPage(report, page, fromDialog, fixture, output, numbered);
      if (!fromCommandLine.equals(readFileSync(output))) {
        report.fail(fromDialog, 'the dialog wrote other bytes than tintra-colorize');
      }
    }
  }
  // A path that holds markup reads back as the same text in the title and adds nothing to the
  // page.
  const fixture = fixtures[0];
  const marked = path.join(folder, '</title><h1>x', 'a&amp;b<c>.htm');
  mkdirSync(path.dirname(marked), { recursive: true });
  const where = `${fixture.name} (markup in the path)`;
  if (colorizeDocument(report, where, folder, fixture, marked, false)) {
    await checkPage(report, page, where, fixture, marked, false);
  }
} finally {
  await close();
  rmSync(folder, { recursive: true, force: true });
}
report.finish();
