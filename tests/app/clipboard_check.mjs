// The real X clipboard after a copy from the large box (run under xvfb-run):
//   node clipboard_check.mjs CLIPBOARD_OWNER TINTRA_COLORIZE SOURCE
// For each dialect the clipboard lists both forms; text/plain is the markup of the same source
// from the command line, byte for byte; text/html, loaded in headless Chromium, shows the
// source's text (a tab as four blanks) in the source's colours and a monospaced font.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, '../readers/package.json'));
const puppeteer = require('puppeteer-core');

const [owner, colorize, source] = process.argv.slice(2);
const failures = [];
const check = (ok, what) => {
  if (!ok) failures.push(what);
};

function chromiumPath() {
  for (const folder of (process.env.PATH || '').split(':')) {
    try {
      execFileSync('test', ['-x', join(folder, 'chromium')]);
      return join(folder, 'chromium');
    } catch {}
  }
  return '/usr/bin/chromium';
}

const xclip = (target) => execFileSync('xclip', ['-selection', 'clipboard', '-t', target, '-o']);

// Starts the owner and resolves once it says the copy is on the clipboard.
function copyWithOwner(dialect) {
  // Under AddressSanitizer: libxkbcommon-x11 strndup()s names from X replies that carry no NUL,
  // which strict string checks take for a read past the reply; the rest of the checks stay.
  const env = { ...process.env };
  if (env.ASAN_OPTIONS) env.ASAN_OPTIONS += ':strict_string_checks=0';
  const child = spawn(owner, [source, dialect], { stdio: ['pipe', 'pipe', 'inherit'], env });
  return new Promise((resolve, reject) => {
    let said = '';
    child.stdout.on('data', (chunk) => {
      said += chunk;
      if (said.includes('ready\n')) resolve(child);
    });
    child.once('exit', (code) => reject(new Error(`clipboard_owner ${dialect} ended with ${code}`)));
  });
}

// The command line's markup of the source, with no settings file: the dialog's defaults.
function markupOf(dialect) {
  const folder = mkdtempSync(join(tmpdir(), 'tintra-clip-'));
  try {
    return execFileSync(colorize, ['--dialect', dialect, source], { cwd: folder });
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

const gb = new TextDecoder('gb18030');
const sourceText = gb.decode(readFileSync(source));
const seenLines = sourceText.replace(/\r\n/g, '\n').replace(/\t/g, '    ').replace(/\n$/, '').split('\n');

const html = (bytes) =>
  bytes[0] === 0xff && bytes[1] === 0xfe ? new TextDecoder('utf-16le').decode(bytes) : bytes.toString('utf8');

const userDataDir = mkdtempSync(join(tmpdir(), 'tintra-chromium-'));
const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${userDataDir}`];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args });
try {
  for (const dialect of ['html', 'ubb']) {
    const child = await copyWithOwner(dialect);
    try {
      const targets = xclip('TARGETS').toString().split('\n');
      check(targets.includes('text/html'), `${dialect}: TARGETS lacks text/html: ${targets}`);
      check(targets.includes('text/plain'), `${dialect}: TARGETS lacks text/plain: ${targets}`);

      const plain = xclip('text/plain');
      const expected = Buffer.from(gb.decode(markupOf(dialect)), 'utf8');
      check(plain.equals(expected), `${dialect}: text/plain is not the markup:\n${plain}\n---\n${expected}`);

      const page = await browser.newPage();
      await page.setContent(html(xclip('text/html')));
      const seen = await page.evaluate(() => {
        const spans = [...document.querySelectorAll('span')];
        const colourOf = (test) => {
          const span = spans.find((s) => test(s.textContent));
          return span ? getComputedStyle(span).color : 'none';
        };
        return {
          text: document.body.innerText,
          keyword: colourOf((t) => t === 'int'),
          comment: colourOf((t) => t.startsWith('//')),
          string: colourOf((t) => t.startsWith('"x')),
          font: getComputedStyle(document.body.firstElementChild).fontFamily,
        };
      });
      await page.close();
      const lines = seen.text.replace(/\u00a0/g, ' ').replace(/\n$/, '').split('\n');
      check(JSON.stringify(lines) === JSON.stringify(seenLines),
        `${dialect}: text/html shows\n${lines.join('\n')}\n--- instead of\n${seenLines.join('\n')}`);
      check(seen.keyword === 'rgb(0, 0, 255)', `${dialect}: keyword colour ${seen.keyword}`);
      check(seen.comment === 'rgb(0, 128, 0)', `${dialect}: comment colour ${seen.comment}`);
      check(seen.string === 'rgb(255, 0, 255)', `${dialect}: string colour ${seen.string}`);
      check(seen.font.includes('monospace'), `${dialect}: font ${seen.font}`);
    } finally {
      // Input ends: the owner quits on its own, and its exit status counts (sanitizers report
      // at exit).
      const ended = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
      child.stdin.end();
      const timer = setTimeout(() => child.kill(), 20000);
      const { code, signal } = await ended;
      clearTimeout(timer);
      check(code === 0, `${dialect}: clipboard_owner ended with ${code ?? signal}`);
    }
  }
} finally {
  await browser.close();
  rmSync(userDataDir, { recursive: true, force: true });
}

if (failures.length) {
  console.error(failures.join('\n'));
  process.exit(1);
}
console.log('both forms on the clipboard, for html and ubb');
