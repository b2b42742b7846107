// Every load returns every row as a new object, even when nothing changed:
// a mount loads twice (the visible load and the silent refresh after the
// queue pass), and a project of thousands of entries would then be drawn
// twice over, because pages, lists and their memoised rows tell changes
// apart by identity. A loaded snapshot therefore keeps the objects of the
// snapshot it replaces wherever their values are equal: each row equal to
// the row of its id, each list whose rows all stayed (in the same order),
// and the whole snapshot when nothing differs. What the snapshot says is
// the loaded value either way; only unchanged objects keep their identity.
import type { WorkspaceSnapshot } from "../data";

/** Whether two JSON-like values (rows as the backend sends them) are equal in value. */
export function sameValue(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (typeof a !== "object" || typeof b !== "object" || a === null || b === null) return false;
  if (Array.isArray(a) !== Array.isArray(b)) return false;
  if (Array.isArray(a)) {
    const other = b as unknown[];
    return a.length === other.length && a.every((value, index) => sameValue(value, other[index]));
  }
  const left = a as Record<string, unknown>;
  const right = b as Record<string, unknown>;
  const keys = Object.keys(left);
  if (keys.length !== Object.keys(right).length) return false;
  return keys.every((key) => Object.prototype.hasOwnProperty.call(right, key) && sameValue(left[key], right[key]));
}

/** The loaded rows, each equal row replaced by the previous object of its id; the previous list itself when every row stayed in place. */
export function keepUnchangedRows<T extends { id: string }>(loaded: T[], previous: T[]): T[] {
  if (loaded === previous) return loaded;
  const before = new Map(previous.map((row) => [row.id, row]));
  let allKept = loaded.length === previous.length;
  const rows = loaded.map((row, index) => {
    const old = before.get(row.id);
    const kept = old !== undefined && sameValue(row, old) ? old : row;
    if (kept !== previous[index]) allKept = false;
    return kept;
  });
  return allKept ? previous : rows;
}

const LISTS = ["projects", "chapters", "worldElements", "files"] as const;

/** The loaded snapshot with the previous snapshot's objects kept wherever the values are equal (the previous snapshot when all are). */
export function keepUnchanged(loaded: WorkspaceSnapshot | null, previous: WorkspaceSnapshot | null): WorkspaceSnapshot | null {
  if (!loaded || !previous || loaded === previous) return loaded;
  const next: Record<string, unknown> = { ...loaded };
  const before = previous as unknown as Record<string, unknown>;
  let allKept = Object.keys(loaded).length === Object.keys(previous).length;
  for (const key of Object.keys(loaded)) {
    const value = next[key];
    const old = before[key];
    let kept: unknown;
    if ((LISTS as readonly string[]).includes(key) && Array.isArray(value) && Array.isArray(old)) {
      kept = keepUnchangedRows(value as { id: string }[], old as { id: string }[]);
    } else {
      kept = sameValue(value, old) ? old : value;
    }
    if (kept !== old) allKept = false;
    next[key] = kept;
  }
  return allKept ? previous : (next as unknown as WorkspaceSnapshot);
}
