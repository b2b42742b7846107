// Loads are not cancelled, and a load that started before a save finished
// returns the rows as they were before that save. Applied as it is, such a
// load would put older text back into the snapshot that every page reads,
// and a page that then takes the record from the snapshot would show it.
// The provider therefore remembers which chapters and world elements it
// changed itself, and when, and a load keeps the local version of every
// record changed after the load began.
import { sortChapters } from "../data";
import type { WorkspaceSnapshot } from "../data";

export interface LocalChange {
  seq: number;
  removed: boolean;
}

export type LocalChanges = Map<string, LocalChange>;

function noteList<T extends { id: string }>(before: T[], after: T[], seq: number, changes: LocalChanges): void {
  if (before === after) return;
  const previous = new Map(before.map((row) => [row.id, row]));
  for (const row of after) {
    if (previous.get(row.id) !== row) changes.set(row.id, { seq, removed: false });
    previous.delete(row.id);
  }
  for (const id of previous.keys()) changes.set(id, { seq, removed: true });
}

/** Notes the chapters and elements that differ between two snapshots of the same project. */
export function noteLocalChanges(before: WorkspaceSnapshot, after: WorkspaceSnapshot, seq: number, changes: LocalChanges): void {
  if (before.activeProject?.id !== after.activeProject?.id) return;
  noteList(before.chapters, after.chapters, seq, changes);
  noteList(before.worldElements, after.worldElements, seq, changes);
}

function mergeList<T extends { id: string }>(loaded: T[], local: T[], since: number, changes: LocalChanges, inFront: boolean): T[] {
  let result = loaded;
  const localById = new Map(local.map((row) => [row.id, row]));
  for (const [id, change] of changes) {
    if (change.seq <= since) continue;
    const mine = localById.get(id);
    const index = result.findIndex((row) => row.id === id);
    if (change.removed) {
      if (index >= 0) result = result.filter((row) => row.id !== id);
      continue;
    }
    if (!mine) continue;
    if (index >= 0) result = result.map((row) => (row.id === id ? mine : row));
    else result = inFront ? [mine, ...result] : [...result, mine];
  }
  return result;
}

/** The loaded snapshot with every local change made after the load began laid over it. */
export function keepNewerLocalChanges(
  loaded: WorkspaceSnapshot | null,
  local: WorkspaceSnapshot | null,
  since: number,
  changes: LocalChanges,
): WorkspaceSnapshot | null {
  if (!loaded || !local || !loaded.activeProject || loaded.activeProject.id !== local.activeProject?.id) return loaded;
  const chapters = mergeList(loaded.chapters, local.chapters, since, changes, false);
  const worldElements = mergeList(loaded.worldElements, local.worldElements, since, changes, true);
  if (chapters === loaded.chapters && worldElements === loaded.worldElements) return loaded;
  return { ...loaded, chapters: chapters === loaded.chapters ? chapters : sortChapters(chapters), worldElements };
}
