import type { Schema } from "@tiptap/pm/model";
import { updateYFragment, yXmlFragmentToProsemirrorJSON } from "@tiptap/y-tiptap";
import * as Y from "yjs";
import { SHARED_FIELD } from "./seed";

// Carrying edits from one shared document into another that does not share
// its history: the text typed into a document that another writer replaced
// (a version restore) goes into the replacement, and a document seeded from
// a stale copy of the text while offline is joined to the one stored
// meanwhile. Yjs cannot merge such documents (their items differ, so both
// texts would show), so the edits are taken block by block: the blocks that
// changed from `base` to `mine` are put where the same base blocks stand in
// the target. Where the target changed those blocks too, what was typed
// into them (or, when more than typing changed them, the edited blocks) is
// added at the end of the text: nothing typed is lost, and the clash is in
// plain sight.

type Block = Record<string, unknown>;

/** The three texts of a carry: where the edits started, what they made, and the text they go into. */
export interface CarrySources {
  base: Y.Doc;
  mine: Y.Doc;
}

/** JSON text with object keys in order, so equal blocks compare equal whatever the attribute order. */
function canonical(value: unknown): string {
  if (Array.isArray(value)) return `[${value.map(canonical).join(",")}]`;
  if (value && typeof value === "object") {
    const entries = Object.entries(value as Record<string, unknown>).filter(([, v]) => v !== undefined);
    entries.sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
    return `{${entries.map(([k, v]) => `${JSON.stringify(k)}:${canonical(v)}`).join(",")}}`;
  }
  return JSON.stringify(value ?? null);
}

/** The top-level blocks of a document's shared text, normalised through the schema (defaults filled in). */
export function blocksOf(schema: Schema, doc: Y.Doc): Block[] {
  const json = yXmlFragmentToProsemirrorJSON(doc.getXmlFragment(SHARED_FIELD)) as unknown as { content?: Block[] };
  return (json.content ?? []).map((block) => {
    try {
      return schema.nodeFromJSON(block).toJSON() as Block;
    } catch {
      return block;
    }
  });
}

interface Hunk {
  /** Range of base blocks replaced. */
  from: number;
  to: number;
  /** The blocks that replace them in `mine`. */
  blocks: Block[];
}

/** Above this many cells the middle of a diff is taken as one change rather than compared block by block. */
const MAX_DIFF_CELLS = 4_000_000;

/** The changes that turn `base` into `mine`, by whole blocks (common prefix and suffix first, then a longest common subsequence). */
function diffBlocks(base: string[], mine: string[], mineBlocks: Block[]): Hunk[] {
  let start = 0;
  while (start < base.length && start < mine.length && base[start] === mine[start]) start += 1;
  let endBase = base.length;
  let endMine = mine.length;
  while (endBase > start && endMine > start && base[endBase - 1] === mine[endMine - 1]) {
    endBase -= 1;
    endMine -= 1;
  }
  const n = endBase - start;
  const m = endMine - start;
  if (n === 0 && m === 0) return [];
  if (n === 0 || m === 0 || n * m > MAX_DIFF_CELLS) return [{ from: start, to: endBase, blocks: mineBlocks.slice(start, endMine) }];
  // lengths[i][j]: common subsequence of base[start+i..] and mine[start+j..].
  const width = m + 1;
  const lengths = new Uint32Array((n + 1) * width);
  for (let i = n - 1; i >= 0; i -= 1) {
    for (let j = m - 1; j >= 0; j -= 1) {
      lengths[i * width + j] =
        base[start + i] === mine[start + j] ? lengths[(i + 1) * width + j + 1] + 1 : Math.max(lengths[(i + 1) * width + j], lengths[i * width + j + 1]);
    }
  }
  const hunks: Hunk[] = [];
  let open: Hunk | null = null;
  let i = 0;
  let j = 0;
  const close = () => {
    if (open) hunks.push(open);
    open = null;
  };
  while (i < n || j < m) {
    if (i < n && j < m && base[start + i] === mine[start + j]) {
      close();
      i += 1;
      j += 1;
    } else if (j < m && (i === n || lengths[i * width + j + 1] >= lengths[(i + 1) * width + j])) {
      open ??= { from: start + i, to: start + i, blocks: [] };
      open.blocks.push(mineBlocks[start + j]);
      j += 1;
    } else {
      open ??= { from: start + i, to: start + i, blocks: [] };
      open.to = start + i + 1;
      i += 1;
    }
  }
  close();
  return hunks;
}

function indexOfRun(haystack: string[], run: string[], from: number): number {
  if (run.length === 0) return -1;
  for (let p = from; p + run.length <= haystack.length; p += 1) {
    let k = 0;
    while (k < run.length && haystack[p + k] === run[k]) k += 1;
    if (k === run.length) return p;
  }
  return -1;
}

/**
 * The target's blocks with the edits from `base` to `mine` put in: a
 * changed or removed run of base blocks is replaced where the same run
 * stands in the target; new blocks go after the base block they followed
 * (before the first one when they led). Edits whose place the target no
 * longer has are added at the end, unless the target already holds them.
 */
export function mergeBlocks(base: Block[], mine: Block[], target: Block[], typedPart?: (base: Block, mine: Block) => Block | null): Block[] {
  const baseKeys = base.map(canonical);
  const mineKeys = mine.map(canonical);
  const targetKeys = target.map(canonical);
  const edits: { at: number; remove: number; blocks: Block[] }[] = [];
  const clashes: Block[] = [];
  let cursor = 0;
  for (const hunk of diffBlocks(baseKeys, mineKeys, mine)) {
    const replaced = baseKeys.slice(hunk.from, hunk.to);
    const keys = hunk.blocks.map(canonical);
    let at = -1;
    let remove = 0;
    if (replaced.length > 0) {
      at = indexOfRun(targetKeys, replaced, cursor);
      remove = replaced.length;
    } else if (hunk.from > 0) {
      const anchor = indexOfRun(targetKeys, [baseKeys[hunk.from - 1]], Math.max(0, cursor - 1));
      at = anchor < 0 ? -1 : anchor + 1;
    } else if (baseKeys.length > 0) {
      at = indexOfRun(targetKeys, [baseKeys[0]], cursor);
    }
    if (at >= 0) {
      edits.push({ at, remove, blocks: hunk.blocks });
      cursor = at + remove;
    } else if (keys.length > 0 && indexOfRun(targetKeys, keys, 0) < 0) {
      // One block written into whose old form the target no longer has:
      // what was typed into it is kept, without bringing back the rest.
      const typed = replaced.length === 1 && hunk.blocks.length === 1 && typedPart ? typedPart(base[hunk.from], hunk.blocks[0]) : null;
      clashes.push(...(typed ? [typed] : hunk.blocks));
    }
  }
  const result = [...target];
  for (const edit of edits.reverse()) result.splice(edit.at, edit.remove, ...edit.blocks);
  return [...result, ...clashes];
}

/**
 * The text typed into a text block, as a block of the same kind: when `mine`
 * is `base` with one run inserted and nothing removed. Null otherwise.
 */
function typedInto(schema: Schema, base: Block, mine: Block): Block | null {
  try {
    const before = schema.nodeFromJSON(base);
    const after = schema.nodeFromJSON(mine);
    if (!before.isTextblock || !after.isTextblock || before.type !== after.type) return null;
    // Inline leaves (mentions, breaks) count as one character, as they do in positions.
    const text = (node: typeof before) => node.textBetween(0, node.content.size, "", "\ufffc");
    const old = text(before);
    const now = text(after);
    if (now.length <= old.length) return null;
    let start = 0;
    while (start < old.length && old[start] === now[start]) start += 1;
    let end = 0;
    while (end < old.length - start && old[old.length - 1 - end] === now[now.length - 1 - end]) end += 1;
    if (start + end !== old.length) return null;
    const part = after.content.cut(start, now.length - end);
    if (part.size === 0 || !part.textBetween(0, part.size, "", "\ufffc").trim()) return null;
    return after.type.create(after.attrs, part).toJSON() as Block;
  } catch {
    return null;
  }
}

/**
 * Rewrites `target`'s shared text as the merge of its own blocks (or those
 * of `theirs`, when the target holds more than the text to merge into) with
 * the edits from `sources.base` to `sources.mine`, as one change of the
 * given origin. Unchanged blocks stay as they are. Returns whether anything
 * changed.
 */
export function carryEdits(schema: Schema, target: Y.Doc, sources: CarrySources, theirs: Y.Doc = target, origin: unknown = "carry"): boolean {
  const base = blocksOf(schema, sources.base);
  const mine = blocksOf(schema, sources.mine);
  const into = blocksOf(schema, theirs);
  const merged = mergeBlocks(base, mine, into, (from, to) => typedInto(schema, from, to));
  const current = target === theirs ? into : blocksOf(schema, target);
  if (merged.length === current.length && merged.every((block, i) => canonical(block) === canonical(current[i]))) return false;
  const node = schema.nodeFromJSON({ type: "doc", content: merged.length > 0 ? merged : [{ type: "paragraph" }] });
  target.transact(() => {
    updateYFragment(target, target.getXmlFragment(SHARED_FIELD), node, { mapping: new Map(), isOMark: new Map() });
  }, origin);
  return true;
}

/** A document holding one update; the caller destroys it. */
export function docOf(update: Uint8Array): Y.Doc {
  const doc = new Y.Doc();
  Y.applyUpdate(doc, update);
  return doc;
}

function writeVarUint(out: number[], value: number): void {
  let rest = value;
  while (rest > 0x7f) {
    out.push(0x80 | (rest & 0x7f));
    rest = Math.floor(rest / 128);
  }
  out.push(rest);
}

/**
 * An update that deletes what one client inserted from `clock` on, up to
 * `until`: no structs, and a delete set of one range. Applied to a copy of
 * a document it gives the text without that client's later edits.
 */
export function deleteRangeUpdate(client: number, clock: number, until: number): Uint8Array {
  const out: number[] = [];
  writeVarUint(out, 0); // no structs
  writeVarUint(out, 1); // one client in the delete set
  writeVarUint(out, client);
  writeVarUint(out, 1); // one range
  writeVarUint(out, clock);
  writeVarUint(out, until - clock);
  return new Uint8Array(out);
}

/** Whether `state` holds every item of `update` (a seed made from the same text under the same client id). */
export function holdsUpdate(state: Uint8Array, update: Uint8Array): boolean {
  const held = Y.decodeStateVector(Y.encodeStateVectorFromUpdate(state));
  const needed = Y.decodeStateVector(Y.encodeStateVectorFromUpdate(update));
  for (const [client, clock] of needed) if ((held.get(client) ?? 0) < clock) return false;
  return true;
}
