// The reader-test fixtures: how each one is decoded and which character set its page declares.
// A UTF-8 source with non-ASCII bytes gets a UTF-8 page; everything else (also GB2312 text that
// happens to be valid UTF-8) a page labelled gb2312, which browsers decode with their GBK decoder.
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const fixtureDir = path.join(path.dirname(fileURLToPath(import.meta.url)), 'fixtures');

export const fixtures = [
  { name: 'lf_plain.c', encoding: 'utf-8', page: 'GBK' },
  { name: 'crlf_code.cpp', encoding: 'utf-8', page: 'GBK' },
  { name: 'utf8_comments.c', encoding: 'utf-8', page: 'UTF-8' },
  { name: 'utf8_bom.c', encoding: 'utf-8', page: 'UTF-8' },
  { name: 'gbk_comments.c', encoding: 'gb18030', page: 'GBK' },
  { name: 'gb2312_short.c', encoding: 'gb18030', page: 'GBK' },
  { name: 'lf_code.asm', encoding: 'utf-8', page: 'GBK' },
];

export function fixturePath(fixture) {
  return path.join(fixtureDir, fixture.name);
}
