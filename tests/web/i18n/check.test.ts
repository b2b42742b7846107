import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { describe, it } from "node:test";

// The command translators run (`npm run check:i18n`), run as they run it.
function check(...args: string[]) {
  const run = spawnSync(process.execPath, ["--import", "tsx", "i18n/check.ts", ...args], { encoding: "utf8" });
  return { status: run.status, stdout: run.stdout, stderr: run.stderr };
}

describe("table check command", () => {
  it("passes on the committed tables, with a line per language of missing and repeated texts", () => {
    const { status, stdout, stderr } = check();
    assert.equal(stderr, "");
    assert.equal(status, 0);
    const lines = stdout.trim().split("\n");
    assert.equal(lines[0], "language\tkeys\tmissing\tsame as English");
    assert.equal(lines.length, 1 + 43 + 1);
    for (const line of lines.slice(1, -1)) assert.match(line, /^[a-z]{2,3}\t\d+\t0\t\d+$/);
    assert.equal(lines.at(-1), "translation table: no problems");
  });

  it("limits itself to the languages named and lists their repeated texts on request", () => {
    const { status, stdout } = check("es", "--same");
    assert.equal(status, 0);
    assert.match(stdout, /^es\t\d+\t0\t\d+$/m);
    assert.doesNotMatch(stdout, /^fr\t/m);
    assert.match(stdout, /^\t[a-z]+(\.\w+)+\t.+$/m);
  });

  it("refuses an unknown language", () => {
    const { status, stderr } = check("xx");
    assert.equal(status, 2);
    assert.match(stderr, /unknown language: xx/);
  });
});
