"use client";

import { getSchema } from "@tiptap/core";
import type { Schema } from "@tiptap/pm/model";
import { useEffect, useRef, useState } from "react";
import * as Y from "yjs";
import { buildContentExtensions } from "../extensions";
import { carryEdits, docOf } from "./carry";
import { applyHtmlAsEdit, refreshImageAddresses, seedUpdate } from "./seed";
import { DEFAULT_RESYNC_INTERVAL_MS, prefetchStoredState, SupabaseDocProvider, type CollabClient, type LoadOutcome, type UnstoredEdits } from "./SupabaseDocProvider";

/** The column that stores a record's shared state. */
const STATE_COLUMN = "document_state";

/** Tables whose records have a shared document. */
export type CollaborationTable = "chapters" | "world_elements";

export interface SharedDocumentTarget {
  client: CollabClient;
  table: CollaborationTable;
  id: string;
  /** The record's stored HTML, the seed of a record that has no shared state yet. */
  fallback: string;
  /**
   * Text the author typed that is not stored in the record (a draft kept in
   * browser storage). It enters a document that was just seeded as a local
   * edit; a document loaded from a stored state already holds what was typed.
   */
  draft?: string | null;
  /** Whether this person may change the record; a reader sends and stores nothing. */
  canWrite: boolean;
  /** The text as the page shows it, whose storage images may carry fresher signed addresses than the stored ones. */
  shown?: string;
}

export interface SharedDocument {
  doc: Y.Doc;
  provider: SupabaseDocProvider;
}

/**
 * After seeding from a cleared state, a fresh document stays off the channel
 * one resync period and a second: long enough for editors still holding the
 * replaced text to notice the clearing and open the record again.
 */
const QUIET_AFTER_SEED_MS = DEFAULT_RESYNC_INTERVAL_MS + 1000;

/**
 * Quiet time before an editor's shared state is written to the row (while
 * typing goes on, at the latest four times that after the first change not
 * written). The whole state of a long chapter is large (about 600 KB for
 * 100,000 words, over 2 MB as the row's JSON), and each write costs the page
 * its encoding and its upload: after every short pause in typing it was a
 * large part of the page's work. Each change still reaches the others as
 * soon as it is drawn; the row serves those who open the record later, and the chapter's
 * text is saved on its own 1500 ms after typing pauses.
 */
const WRITE_DELAY_MS = 1500;

/**
 * At most one caret message per this long while the caret keeps moving
 * (it moves with every keystroke); the text itself goes out after the
 * frame that shows it.
 */
const AWARENESS_DELAY_MS = 150;

/**
 * How an editor's provider paces the row writes and the periodic broadcasts
 * of a shared document (the co-editing bench runs the same): each change
 * still reaches the others right after the frame that shows it, while the costs that grow with the
 * text's length (the whole state, encoded and carried as a byte list) stay
 * out of the typing.
 */
export const EDITOR_PROVIDER_PACING = {
  writeDelayMs: WRITE_DELAY_MS,
  resyncOnlyAfterChanges: true,
  resyncRecentOnly: true,
  awarenessDelayMs: AWARENESS_DELAY_MS,
  sendAfterPaint: true,
} as const;

let schema: Schema | null = null;
function contentSchema(): Schema {
  schema ??= getSchema(buildContentExtensions(undefined, true));
  return schema;
}

/** The stored HTML of a record: a chapter's `content` text, a world element's `description`. */
export function recordTextOf(table: CollaborationTable, row: Record<string, unknown> | null | undefined): string | null {
  if (!row) return null;
  if (table === "world_elements") return typeof row.description === "string" ? row.description : "";
  const content = row.content;
  if (typeof content === "string") return content;
  if (content && typeof content === "object" && typeof (content as { text?: unknown }).text === "string") return (content as { text: string }).text;
  return "";
}

async function readRecordText(client: CollabClient, table: CollaborationTable, id: string): Promise<string | null> {
  try {
    const column = table === "world_elements" ? "description" : "content";
    const { data, error } = await client.from(table).select(column).eq("id", id).maybeSingle();
    if (error) return null;
    return recordTextOf(table, data as Record<string, unknown> | null);
  } catch {
    return null;
  }
}

/** Starts reading a record's shared state for the editor about to open it (see `prefetchStoredState`). */
export function prefetchSharedDocument(client: unknown, table: CollaborationTable, id: string): void {
  const candidate = client as Partial<CollabClient> | null;
  if (!candidate || typeof candidate.from !== "function" || typeof candidate.channel !== "function") return;
  prefetchStoredState(candidate as CollabClient, { tableName: table, columnName: STATE_COLUMN, id });
}

/** The collaboration channel of a record. */
export function collaborationChannel(table: CollaborationTable, id: string): string {
  return `collab-${table}-${id}`;
}

/**
 * A fresh shared document and its provider for one record, kept while the
 * component lives (the caller keys the component by record and person);
 * null until the document holds the record's text. On unmount the provider
 * and then the document are destroyed.
 */
export function useSharedDocument(target: SharedDocumentTarget): SharedDocument | null {
  const [shared, setShared] = useState<SharedDocument | null>(null);
  const canWriteRef = useRef(target.canWrite);
  canWriteRef.current = target.canWrite;
  // The seed and the draft are what the record held when it was opened.
  const opening = useRef<{ fallback: string; draft?: string | null; unstored?: UnstoredEdits | null }>({ fallback: target.fallback, draft: target.draft });
  const shownRef = useRef(target.shown);
  shownRef.current = target.shown;
  const [generation, setGeneration] = useState(0);
  const { client, table, id } = target;

  useEffect(() => {
    const doc = new Y.Doc();
    let alive = true;
    const { fallback, draft, unstored } = opening.current;
    const provider = new SupabaseDocProvider(
      doc,
      client,
      { channel: collaborationChannel(table, id), tableName: table, columnName: STATE_COLUMN, id },
      {
        seed: () => seedUpdate(contentSchema(), fallback),
        quietAfterSeedMs: QUIET_AFTER_SEED_MS,
        ...EDITOR_PROVIDER_PACING,
        canWrite: () => canWriteRef.current,
        carry: (into, sources, theirs) => void carryEdits(contentSchema(), into, sources, theirs),
        // Another writer replaced the text (a restore, an import): open the
        // record again from what it stores now. Everyone who does so seeds
        // the same bytes, so the replaced text shows once for all; what this
        // person typed that had not been stored goes into it as their edit.
        onReset: (edits) => {
          void readRecordText(client, table, id).then((text) => {
            if (!alive || text === null) return;
            opening.current = { fallback: text, draft: null, unstored: edits };
            setGeneration((n) => n + 1);
          });
        },
      },
    );
    void provider.loaded.then((outcome: LoadOutcome) => {
      if (!alive) return;
      if (unstored && canWriteRef.current) {
        const sources = { base: docOf(unstored.base), mine: docOf(unstored.mine) };
        try {
          carryEdits(contentSchema(), doc, sources);
        } catch (error) {
          console.error("[SupabaseDocProvider] Unstored edits not carried:", error);
        } finally {
          sources.base.destroy();
          sources.mine.destroy();
        }
      }
      const fresh = outcome === "seeded" || outcome === "empty" || outcome === "unread";
      if (fresh && draft && draft !== fallback && canWriteRef.current) {
        try {
          applyHtmlAsEdit(doc, contentSchema(), draft);
        } catch (error) {
          console.error("[SupabaseDocProvider] Draft not merged:", error);
        }
      }
      // Signed image addresses expire; the page's copy has fresh ones.
      if (canWriteRef.current && shownRef.current) {
        try {
          refreshImageAddresses(doc, shownRef.current);
        } catch (error) {
          console.error("[SupabaseDocProvider] Image addresses not refreshed:", error);
        }
      }
      setShared({ doc, provider });
    });
    return () => {
      alive = false;
      setShared(null);
      provider.destroy();
      doc.destroy();
    };
  }, [client, table, id, generation]);

  return shared;
}
