// What a reader should see for a source file: its text line by line, as the source's own editor
// shows it. CR LF, a lone LF and a lone CR (old Mac files) each end a line; a tab is exactly
// `tabSpace` blanks (no tab stops); a byte-order mark is not text.
import { readFileSync } from 'node:fs';

export const TAB_SPACE = 4;
export const LINE_NUM_INDENT = 2;

export function decode(bytes, encoding) {
  // ignoreBOM keeps a byte-order mark as U+FEFF, so one left in an output is seen.
  return new TextDecoder(encoding, { fatal: true, ignoreBOM: true }).decode(bytes);
}

export function expectedLines(file, encoding, { numbered }) {
  const text = decode(readFileSync(file), encoding).replace(/^\uFEFF/, '');
  let lines = text.split(/\r\n|\n|\r/).map((line) => line.replaceAll('\t', ' '.repeat(TAB_SPACE)));
  if (numbered) {
    const width = String(lines.length).length;
    lines = lines.map((line, i) => {
      return String(i + 1).padStart(width, '0') + ' '.repeat(LINE_NUM_INDENT) + line;
    });
  }
  return lines;
}

// A browser's innerText as lines, U+00A0 (&nbsp;) read as the blank it shows.
export function shownLines(innerText) {
  return innerText.replaceAll('\u00A0', ' ').split('\n');
}
