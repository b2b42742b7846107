import assert from "node:assert/strict";
import { describe, it } from "node:test";

// Node has no browser storage; this stand-in is installed before the store
// module is loaded, because the store reads its stored flags when it is created.
const saved = new Map<string, string>([
  ["tovik-storage", JSON.stringify({ state: { isSidebarHidden: true, mobileOpen: false }, version: 0 })],
]);
let refuseWrites = false;
(globalThis as Record<string, unknown>).localStorage = {
  getItem: (key: string) => saved.get(key) ?? null,
  setItem: (key: string, value: string) => {
    if (refuseWrites) throw new Error("QuotaExceededError");
    saved.set(key, value);
  },
  removeItem: (key: string) => saved.delete(key),
};

const { useUiStore } = await import("../../../web/foundation/store/ui-store");

function stored(): unknown {
  return JSON.parse(saved.get("tovik-storage") ?? "null");
}

describe("interface-flag store", () => {
  it("starts from the stored flags", () => {
    const state = useUiStore.getState();
    assert.equal(state.isSidebarHidden, true);
    assert.equal(state.mobileOpen, false);
  });

  it("writes the whole persisted form on every change", () => {
    useUiStore.getState().setMobileOpen(true);
    assert.deepEqual(stored(), { state: { isSidebarHidden: true, mobileOpen: true }, version: 0 });
    useUiStore.getState().setSidebarHidden(false);
    assert.deepEqual(stored(), { state: { isSidebarHidden: false, mobileOpen: true }, version: 0 });
  });

  it("keeps the in-memory flags when storage refuses the write", () => {
    refuseWrites = true;
    try {
      assert.doesNotThrow(() => useUiStore.getState().setSidebarHidden(true));
      assert.equal(useUiStore.getState().isSidebarHidden, true);
      assert.deepEqual(stored(), { state: { isSidebarHidden: false, mobileOpen: true }, version: 0 });
    } finally {
      refuseWrites = false;
    }
  });

  it("setting a flag to its current value leaves every selected value identical", () => {
    const selectors = [(s: { isSidebarHidden: boolean }) => s.isSidebarHidden, (s: { mobileOpen: boolean }) => s.mobileOpen];
    const before = selectors.map((select) => select(useUiStore.getState()));
    useUiStore.getState().setMobileOpen(useUiStore.getState().mobileOpen);
    const afterChange = selectors.map((select) => select(useUiStore.getState()));
    assert.deepEqual(afterChange, before);
    // The setters are stable, so components that select them never re-render either.
    const setter = useUiStore.getState().setMobileOpen;
    useUiStore.getState().setSidebarHidden(true);
    assert.equal(useUiStore.getState().setMobileOpen, setter);
  });
});
