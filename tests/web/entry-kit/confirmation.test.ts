import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { Confirmation } from "../../../web/entry-kit/confirmation";

describe("a confirmation question", () => {
  it("resolves with the answer given, and shows and hides the question", async () => {
    for (const answer of [true, false]) {
      const shown: (string | null)[] = [];
      const confirmation = new Confirmation((q) => shown.push(q));
      const asked = confirmation.ask('Delete "Arc"?');
      assert.equal(confirmation.question, 'Delete "Arc"?');
      confirmation.answer(answer);
      assert.equal(await asked, answer);
      assert.deepEqual(shown, ['Delete "Arc"?', null]);
      assert.equal(confirmation.question, null);
    }
  });

  it("a second question answers the first with no; answering twice changes nothing", async () => {
    const confirmation = new Confirmation(() => {});
    const first = confirmation.ask("one?");
    const second = confirmation.ask("two?");
    assert.equal(await first, false);
    assert.equal(confirmation.question, "two?");
    confirmation.answer(true);
    confirmation.answer(false);
    assert.equal(await second, true);
  });
});
