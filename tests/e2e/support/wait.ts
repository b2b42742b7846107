import assert from "node:assert/strict";

/** Reads until `ok` holds, every 100 ms up to `tries` times; the failure shows the last value read. */
export async function waitFor<T>(read: () => Promise<T>, ok: (value: T) => boolean, what: string, tries = 80): Promise<T> {
  let last: T | undefined;
  for (let i = 0; i < tries; i++) {
    last = await read();
    if (ok(last)) return last;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.fail(`timed out waiting for ${what}: ${JSON.stringify(last)}`);
}
