"""A small model of a syntax file's [Language] rules, to estimate agreement before the program
can convert a language: comments and strings found as the rules describe them, words skipped
whole. It reads only what it needs and stops at the first word header; it is a measuring aid,
not a second colorizer, and says nothing about the program's own output."""

import re

OTHER, COMMENT, STRING = 0, 1, 2
WORD_HEADERS = ("[Keyword]", "[Macro]", "[Register]")


class Opener:
    def __init__(self, kind, opener, closer, escape=None, multiline=True, doubled=False,
                 prefix="", nested=False):
        self.kind, self.opener, self.closer = kind, opener, closer
        self.escape, self.multiline, self.doubled = escape, multiline, doubled
        self.prefix, self.nested = prefix, nested


class Rules:
    def __init__(self, path):
        self.openers, self.word_bytes, nested = [], "", False
        blocks = []
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f.read().splitlines():
                if line in WORD_HEADERS:
                    break
                m = re.match(r"\s*([A-Za-z]+)\s*=(.*)$", line)
                if not m or line.lstrip().startswith(";"):
                    continue
                key, value = m.group(1).lower(), m.group(2).strip()
                if key == "wordbytes":
                    self.word_bytes = value
                elif key == "nestedcomments":
                    nested = value == "1"
                elif key == "linecomment":
                    self.openers.append(Opener(COMMENT, value, "\n", multiline=False))
                elif key == "blockcomment":
                    blocks.append(value.split())
                elif key == "string":
                    self.openers.append(self._string(value.split()))
        for opener, closer, *options in blocks:
            self.openers.append(
                Opener(COMMENT, opener, closer, nested=nested or "nested" in options))
        self.word = re.compile("[A-Za-z0-9_%s]" % re.escape(self.word_bytes))

    @staticmethod
    def _string(items):
        s = Opener(STRING, items[0], items[1], escape="\\", multiline=False)
        for option in items[2:]:
            if option == "noescape":
                s.escape = None
            elif option.startswith("escape="):
                s.escape = option[7:]
            elif option == "multiline":
                s.multiline = True
            elif option == "doubled":
                s.doubled = True
            elif option.startswith("prefix="):
                s.prefix = option[7:]
        return s

    def is_word(self, ch):
        return self.word.match(ch) is not None

    def match_at(self, text, i):
        """The longest opener at i, with the prefix bytes that glue to it: (opener, length)."""
        best = None
        for o in self.openers:
            for k in range(4 if o.prefix else 1):
                if k and text[i + k - 1:i + k] not in tuple(o.prefix):
                    break
                if not text.startswith(o.opener, i + k):
                    continue
                end = i + k + len(o.opener)
                if o.opener[-1].isalnum() and end < len(text) and self.is_word(text[end]):
                    break  # a marker made of word bytes stands alone (REM, =begin)
                if best is None or end - i > best[1]:
                    best = (o, end - i)
                break
        return best

    def classify(self, text):
        """Class per character of text (LF line ends)."""
        out = [OTHER] * len(text)
        i, n = 0, len(text)
        while i < n:
            found = self.match_at(text, i)
            if found:
                end = self._run_end(text, i + found[1], found[0])
                out[i:end] = [found[0].kind] * (end - i)
                i = end
            elif self.is_word(text[i]):
                while i < n and self.is_word(text[i]):
                    i += 1
            else:
                i += 1
        return out

    @staticmethod
    def _run_end(text, i, o):
        n, depth = len(text), 1
        while i < n:
            if o.escape and text.startswith(o.escape, i):
                i += len(o.escape) + 1
                continue
            if text.startswith(o.closer, i):
                if o.doubled and text.startswith(o.closer, i + len(o.closer)):
                    i += 2 * len(o.closer)
                    continue
                if o.closer == "\n":
                    return i
                depth -= 1
                i += len(o.closer)
                if depth == 0:
                    return i
                continue
            if o.nested and text.startswith(o.opener, i):
                depth += 1
                i += len(o.opener)
                continue
            if text[i] == "\n" and not o.multiline:
                return i
            i += 1
        return n
