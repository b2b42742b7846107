import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import { renderToStaticMarkup } from "react-dom/server";
import { compile } from "tailwindcss";
import { EmptyState, PageIconButton, PageShell, SaveStatusPill, SearchField } from "../../../web/workspace/page-kit";
import { iconButtonTitle, saveStatusText } from "../../../web/workspace/page-kit/labels";
import { openReactPage, type ReactPage } from "../support/react-page";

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

/** The style sheet rules the utility classes of a piece of markup produce. */
async function utilityCss(markup: string): Promise<string> {
  const classes = [...markup.matchAll(/class="([^"]*)"/g)].flatMap((match) => match[1].split(/\s+/));
  const root = path.resolve(import.meta.dirname, "../../../node_modules/tailwindcss");
  const compiler = await compile('@import "tailwindcss/utilities";', {
    base: root,
    loadStylesheet: async (id) => {
      const file = path.join(root, `${id.replace(/^tailwindcss\/?/, "") || "index"}.css`);
      return { path: file, base: root, content: await readFile(file, "utf8") };
    },
  });
  return compiler.build(classes.map((name) => name.replaceAll("&amp;", "&")));
}

describe("search field", () => {
  it("focus draws the focus ring as a shadow, not as a ring colour", async () => {
    const css = await utilityCss(renderToStaticMarkup(<SearchField value="" onChange={() => {}} />));
    const focusRules = [...css.matchAll(/([^{}]*:focus[^{}]*)\{([^}]*)\}/g)].map((match) => match[2]);
    // A token holding a whole shadow ("0 0 0 2.5px #…") is no colour: as a
    // ring colour it would make the browser drop the ring altogether.
    assert.ok(!focusRules.some((rule) => /--tw-ring-color:\s*var\(--focus-ring\)/.test(rule)), css);
    assert.ok(focusRules.some((rule) => /--tw-shadow:\s*var\(--focus-ring\)/.test(rule) && /box-shadow:/.test(rule)), css);
  });
});

describe("page shell entrance", () => {
  const cases: [name: string, width: number, compact: string, rise: boolean][] = [
    ["a narrow window starts the body 12 px low", 500, "true", true],
    ["a wide window only fades it in", 1280, "false", false],
  ];
  for (const [name, width, compact, rise] of cases) {
    describe(name, () => {
      let reactPage: ReactPage;
      before(async () => {
        reactPage = await openReactPage({ width });
      });
      after(() => reactPage.close());

      it("from its first frame", async () => {
        const { PageShell: LiveShell } = await import("../../../web/workspace/page-kit");
        const container = await reactPage.render(<LiveShell>x</LiveShell>);
        const body = container.querySelector<HTMLElement>("[data-page-body]")!;
        assert.equal(body.dataset.compact, compact);
        // The first frame: the rise is still to come (12 px, or on its way up).
        const offset = Number(/translateY\(([\d.]+)px\)/.exec(body.style.transform)?.[1] ?? 0);
        assert.equal(offset > 6, rise, body.getAttribute("style") ?? "");
      });
    });
  }
});
