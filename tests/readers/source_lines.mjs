// What a reader should see for a source file: its text line by line, as the source's own editor
// shows it. A lone LF or CR LF ends a line; a tab is exactly `tabSpace` blanks (no tab stops);
// a byte-order mark is not text. A lone CR stays in its line: a browser shows it as one blank
// (the fixtures keep lone CRs between visible characters), a forum's text box makes it a line end.
import { readFileSync } from 'node:fs';

export const TAB_SPACE = 4;
export const LINE_NUM_INDENT = 2;

export function decode(bytes, encoding) {
  // ignoreBOM keeps a byte-order mark as U+FEFF, so one left in an output is seen.
  return new TextDecoder(encoding, { fatal: true, ignoreBOM: true }).decode(bytes);
}

// loneCr: 'blank' (browser) or 'line end' (forum text box).
export function expectedLines(file, encoding, { numbered, loneCr }) {
  const text = decode(readFileSync(file), encoding).replace(/^\uFEFF/, '');
  let lines = text.split(/\r\n|\n/).map((line) => line.replaceAll('\t', ' '.repeat(TAB_SPACE)));
  if (numbered) {
    const width = String(lines.length).length;
    lines = lines.map((line, i) => {
      return String(i + 1).padStart(width, '0') + ' '.repeat(LINE_NUM_INDENT) + line;
    });
  }
  if (loneCr === 'line end') return lines.flatMap((line) => line.split('\r'));
  return lines.map((line) => line.replaceAll('\r', ' '));
}

// A browser's innerText as lines, U+00A0 (&nbsp;) read as the blank it shows.
export function shownLines(innerText) {
  return innerText.replaceAll('\u00A0', ' ').split('\n');
}
