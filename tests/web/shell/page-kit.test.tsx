import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { renderToStaticMarkup } from "react-dom/server";
import { EmptyState, PageIconButton, PageShell, SaveStatusPill } from "../../../web/workspace/page-kit";
import { iconButtonTitle, saveStatusText } from "../../../web/workspace/page-kit/labels";

describe("save status pill", () => {
  const cases: [name: string, state: unknown, labels: Record<string, string> | undefined, expected: string | null][] = [
    ["saving without labels", "saving", undefined, "Saving"],
    ["saving with an empty label", "saving", { saving: "" }, "Saving"],
    ["saved with the page's label", "saved", { saved: "Stored" }, "Stored"],
    ["error", "error", {}, "Sync failed"],
    ["idle", "idle", {}, "Synced"],
    ["a state outside the four", "pending", {}, null],
  ];
  for (const [name, state, labels, expected] of cases) {
    it(name, () => assert.equal(saveStatusText(state, labels), expected));
  }

  it("renders nothing for an unknown state", () => {
    assert.equal(renderToStaticMarkup(<SaveStatusPill state={"other" as never} />), "");
  });
});

describe("icon button title", () => {
  const cases: [string | undefined, string | undefined, string | undefined][] = [
    ["Bold", "Ctrl+B", "Bold (Ctrl+B)"],
    ["Bold", undefined, "Bold"],
    [undefined, "Ctrl+B", undefined],
  ];
  for (const [tooltip, shortcut, expected] of cases) {
    it(`${tooltip}/${shortcut}`, () => assert.equal(iconButtonTitle(tooltip, shortcut), expected));
  }

  it("a button with only a shortcut carries no title", () => {
    assert.doesNotMatch(renderToStaticMarkup(<PageIconButton icon={<i />} shortcut="Ctrl+B" />), /title=/);
  });
});

describe("frames", () => {
  it("a shell with a maximum width limits its body; without one it has no limit", () => {
    assert.match(renderToStaticMarkup(<PageShell maxWidth={960}>x</PageShell>), /max-width:960px/);
    assert.doesNotMatch(renderToStaticMarkup(<PageShell>x</PageShell>), /max-width/);
  });

  it("an empty state shows its parts", () => {
    const html = renderToStaticMarkup(<EmptyState title="No chapters" description="Start writing" action={<button>New</button>} />);
    for (const text of ["No chapters", "Start writing", "<button>New</button>"]) assert.ok(html.includes(text), text);
  });
});
