// The UBB markup as a forum's readers see it: `tintra-colorize --dialect ubb` of every fixture,
// with line numbers off and on, decoded with the character set its page would have, is posted
// the way a board takes a post (its text box makes every CR LF and lone CR a line end) and
// rendered by Parse::BBCode and by @bbob/html with its HTML5 preset. Chromium shows the HTML;
// its text must be the source's text, line by line, and no part of it may turn bold, italic,
// underlined or struck through.
//
//   node posts.mjs --colorize PATH [--languages]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import html from '@bbob/html';
import preset from '@bbob/preset-html5';
import { launchBrowser } from './browser.mjs';
import {
  fixturePath,
  fixturesOf,
  runOrReport,
  skipUnlessLanguagesKnown,
  typeArguments,
} from './fixtures.mjs';
import { Report } from './report.mjs';
import { decode, expectedLines, shownLines } from './source_lines.mjs';

const { values: options } = parseArgs({
  options: { colorize: { type: 'string' }, languages: { type: 'boolean', default: false } },
});
if (!options.colorize) throw new Error('usage: node posts.mjs --colorize PATH [--languages]');
// The program runs in a folder of its own, so a path given relative to here is made absolute.
const colorize = path.resolve(options.colorize);
const fixtures = fixturesOf(options.languages);
if (options.languages) skipUnlessLanguagesKnown(colorize, fixtures);

const here = path.dirname(fileURLToPath(import.meta.url));

function escapeHtml(text) {
  return text
    .replaceAll('&', '&amp;')
    .replaceAll('<', '&lt;')
    .replaceAll('>', '&gt;')
    .replaceAll('"', '&quot;');
}

// Parse::BBCode escapes the text itself; bbob leaves HTML alone, so a board escapes it first.
const renderers = {
  'Parse::BBCode': (post) =>
    execFileSync('perl', [path.join(here, 'render_parse_bbcode.pl')], {
      input: post,
      encoding: 'utf8',
    }),
  bbob: (post) => html(escapeHtml(post), preset()),
};

// Runs in the page: the post's text, and the text that shows with a weight, slant or line the
// markup did not ask for (an empty pair renders nothing and so is not listed).
function readPost() {
  const post = document.getElementById('post');
  const formatted = [];
  const walker = document.createTreeWalker(post, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (!node.data.trim()) continue;
    const style = getComputedStyle(node.parentElement);
    if (
      Number(style.fontWeight) > 400 ||
      style.fontStyle !== 'normal' ||
      style.textDecorationLine !== 'none'
    ) {
      formatted.push(node.data);
    }
  }
  return { text: post.innerText, formatted };
}

// Parse::BBCode drops a post's last line end, as boards trim a post: empty lines at the very end
// are nothing a reader can see, so neither side keeps them.
function withoutTrailingEmptyLines(lines) {
  let end = lines.length;
  while (end > 0 && lines[end - 1] === '') end -= 1;
  return lines.slice(0, end);
}

// The post's text, or null when the command line refused the fixture or cut a character.
function ubbOf(report, where, fixture, folder, numbered) {
  const args = ['--dialect', 'ubb', ...typeArguments(fixture)];
  if (numbered) args.push('--line-numbers');
  const bytes = runOrReport(report, where, colorize, [...args, fixturePath(fixture)], {
    cwd: folder,
  });
  if (!bytes) return null;
  const encoding = fixture.encoding === 'gb18030' ? 'gb18030' : 'utf-8';
  try {
    return decode(bytes, encoding);
  } catch {
    // A character cut in two by the markup reads as no text at all.
    report.fail(where, `the post is not valid ${encoding}`);
    return null;
  }
}

const report = new Report();
const { browser, close } = await launchBrowser();
const folder = mkdtempSync(path.join(os.tmpdir(), 'tintra-posts-'));
try {
  const page = await browser.newPage();
  for (const fixture of fixtures) {
    for (const numbered of [false, true]) {
      const mode = numbered ? 'line numbers' : 'no line numbers';
      const ubb = ubbOf(report, `${fixture.name} (${mode})`, fixture, folder, numbered);
      if (ubb === null) continue;
      const post = ubb.replace(/\r\n?/g, '\n');
      const expected = expectedLines(fixturePath(fixture), fixture.encoding, { numbered });
      for (const [name, render] of Object.entries(renderers)) {
        const where = `${fixture.name} (${name}, ${mode})`;
        await page.setContent(
          '<!DOCTYPE html><meta charset="utf-8">' +
            `<div id="post" style="white-space: pre-wrap">${render(post)}</div>`,
        );
        const shown = await page.evaluate(readPost);
        if (shown.formatted.length) {
          report.fail(where, `text shown formatted: ${JSON.stringify(shown.formatted)}`);
        }
        report.compareLines(
          where,
          withoutTrailingEmptyLines(expected),
          withoutTrailingEmptyLines(shownLines(shown.text)),
        );
      }
    }
  }
} finally {
  await close();
  rmSync(folder, { recursive: true, force: true });
}
report.finish();
