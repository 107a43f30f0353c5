// Collects mismatches between what a reader should see and what they see, and prints each with
// where it happened, so a failing run says which fixture line read differently.
export class Report {
  constructor() {
    this.failures = 0;
  }

  fail(where, message) {
    this.failures += 1;
    console.log(`FAIL ${where}: ${message}`);
  }

  check(where, expected, actual, what) {
    if (expected !== actual) {
      this.fail(where, `${what}: expected ${JSON.stringify(expected)}, got ${JSON.stringify(actual)}`);
    }
  }

  // Once lines run together every later line differs too: the first few say enough.
  compareLines(where, expected, actual, shownAtMost = 6) {
    const count = Math.max(expected.length, actual.length);
    let differing = 0;
    for (let i = 0; i < count; i += 1) {
      if (expected[i] === actual[i]) continue;
      differing += 1;
      if (differing > shownAtMost) continue;
      this.fail(
        `${where} line ${i + 1}`,
        `expected ${JSON.stringify(expected[i] ?? null)}, got ${JSON.stringify(actual[i] ?? null)}`,
      );
    }
    if (differing > shownAtMost) {
      this.fail(where, `${differing - shownAtMost} more line(s) differ`);
    }
  }

  finish() {
    if (this.failures) {
      console.log(`${this.failures} mismatch(es)`);
      process.exitCode = 1;
    }
  }
}
