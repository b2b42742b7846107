import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { pageFor, publicDisplayMode, publicProjectId } from "../../../web/sharing/public-project/public-view";
import { mayWrite } from "../../../web/entry-kit/roles";

describe("the public project page's address and mode", () => {
  it("takes pid, else id, as the project", () => {
    const cases: [string, string | null][] = [
      ["pid=p1&id=e1&module=characters", "p1"],
      ["id=p2", "p2"],
      ["module=arcs", null],
      ["pid=&id=", null],
      ["", null],
    ];
    for (const [query, expected] of cases) assert.equal(publicProjectId(new URLSearchParams(query)), expected, query);
  });

  it("opens the presentation for viewers and the module's page for editors", () => {
    const cases: [unknown, string][] = [
      [undefined, "view"],
      [null, "view"],
      ["", "view"],
      ["viewer", "view"],
      ["editor", "editor"],
    ];
    for (const [role, mode] of cases) assert.equal(publicDisplayMode(role), mode, String(role));
  });
});

describe("the page of a module in editor mode", () => {
  it("is the table's own entry, else the home page", () => {
    const table = { manuscript: "Manuscript", arcs: "Arcs" };
    const cases: [string | null, string][] = [
      ["manuscript", "Manuscript"],
      ["arcs", "Arcs"],
      ["settings", "Home"],
      ["", "Home"],
      [null, "Home"],
      ["constructor", "Home"],
      ["__proto__", "Home"],
      ["toString", "Home"],
    ];
    for (const [module, page] of cases) assert.equal(pageFor(table, module, "Home"), page, String(module));
  });
});

describe("who may write", () => {
  it("members by their role, guests of a public page only with the public role editor", () => {
    const cases: [Parameters<typeof mayWrite>[0], boolean, boolean][] = [
      ["owner", false, true],
      ["editor", false, true],
      ["viewer", false, false],
      [null, false, false],
      ["editor", true, true],
      ["viewer", true, false],
      // A public snapshot never carries "owner"; should one arrive, a guest still does not own the project.
      ["owner", true, false],
      [undefined, true, false],
    ];
    for (const [role, guest, expected] of cases) assert.equal(mayWrite(role, guest), expected, `${role} guest=${guest}`);
  });
});
