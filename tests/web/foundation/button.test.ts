import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { buttonClasses } from "../../../web/foundation/ui/button-classes";
import { cn } from "../../../web/foundation/ui/cn";
import { openReactPage, type ReactPage } from "../support/react-page";

describe("cn", () => {
  const cases: [name: string, input: Parameters<typeof cn>, expected: string][] = [
    ["joins strings", ["a", "b"], "a b"],
    ["drops falsy values", ["a", false, null, undefined, 0, "", "b"], "a b"],
    ["flattens lists", [["a", ["b"]], "c"], "a b c"],
    ["keeps object keys with truthy values", [{ a: true, b: false, c: 1 }], "a c"],
    ["the later padding wins", ["px-4 py-2", "px-8"], "py-2 px-8"],
    ["the later height wins", ["h-10", "h-12"], "h-12"],
    ["the later token colour wins", ["bg-[var(--primary)]", "bg-red-600"], "bg-red-600"],
    ["different properties both stay", ["text-sm", "text-white"], "text-sm text-white"],
  ];
  for (const [name, input, expected] of cases) {
    it(name, () => assert.equal(cn(...input), expected));
  }
});

describe("Button classes", () => {
  it("ghost icon with a conflicting size class keeps the extra class only", () => {
    const classes = buttonClasses("ghost", "icon", "h-8").split(" ");
    assert.ok(classes.includes("h-8"));
    assert.ok(!classes.includes("h-10"));
    assert.ok(classes.includes("w-10"));
    assert.ok(classes.includes("hover:bg-accent"));
  });

  it("defaults to the brand variant and default size", () => {
    const classes = buttonClasses().split(" ");
    for (const expected of ["bg-[var(--primary)]", "h-10", "px-4", "py-2", "inline-flex"]) assert.ok(classes.includes(expected), expected);
  });

  it("a size's rounding overrides the base rounding only once", () => {
    const classes = buttonClasses("outline", "lg").split(" ");
    assert.equal(classes.filter((c) => c.startsWith("rounded")).length, 1);
    assert.ok(classes.includes("px-8"));
    assert.ok(!classes.includes("text-sm"));
    assert.ok(classes.includes("text-base"));
  });
});

describe("Button reference", () => {
  let reactPage: ReactPage;
  before(async () => {
    reactPage = await openReactPage();
  });
  after(() => reactPage.close());

  const cases: [name: string, asChild: boolean, expectedTag: string][] = [
    ["reaches the rendered button", false, "BUTTON"],
    ["reaches the child element with asChild", true, "A"],
  ];
  for (const [name, asChild, expectedTag] of cases) {
    it(name, async () => {
      const { createElement, createRef } = await import("react");
      const { Button } = await import("../../../web/foundation/ui/Button");
      const ref = createRef<HTMLButtonElement>();
      const child = asChild ? createElement("a", { href: "/dashboard" }, "Open") : "Open";
      const container = await reactPage.render(createElement(Button, { ref, asChild, variant: "ghost" }, child));
      assert.equal(ref.current?.tagName, expectedTag);
      assert.equal(ref.current, container.firstElementChild);
      assert.ok(ref.current?.className.includes("hover:bg-accent"));
    });
  }

  it("with asChild the child's own reference is kept as well", async () => {
    const { createElement, createRef } = await import("react");
    const { Button } = await import("../../../web/foundation/ui/Button");
    const outer = createRef<HTMLButtonElement>();
    const inner = createRef<HTMLAnchorElement>();
    await reactPage.render(createElement(Button, { ref: outer, asChild: true }, createElement("a", { href: "/", ref: inner }, "Home")));
    assert.equal(outer.current?.tagName, "A");
    assert.equal(inner.current, outer.current);
  });
});
