// Two people typing into one 100,000-word chapter through the real backend:
// how long an edit takes to reach the other person's document, and how large
// the stored shared state grows. Run by hand through run.sh; nothing here is
// a test.
//
// Both clients are the page's own provider over the pinned client library,
// each with its own socket, in this one process, so one clock times a change
// from the author's document to the receiver's.
import { generateJSON } from "@tiptap/html/server";
import { getSchema } from "@tiptap/core";
import { createClient, type SupabaseClient } from "@supabase/supabase-js";
import { readdirSync, readFileSync } from "node:fs";
import * as Y from "yjs";
import { buildContentExtensions } from "../../web/editor/extensions";
import { seedUpdateFromNode } from "../../web/editor/collab/seed";
import { SupabaseDocProvider, type CollabClient } from "../../web/editor/collab/SupabaseDocProvider";
import { EDITOR_PROVIDER_PACING } from "../../web/editor/collab/useSharedDocument";
import { TestWebSocket } from "../../tests/backend/realtime-websocket";
import { publishableKey, signUp, startBackend } from "../../tests/backend/helpers";

const args = new Map(process.argv.slice(2).map((arg) => arg.replace(/^--/, "").split("=") as [string, string]));
const WORDS = Number(args.get("words") ?? 100_000);
const EDITS = Number(args.get("edits") ?? 10_000);
const GAP_MS = Number(args.get("gap-ms") ?? 4);
// The provider's defaults (every change written at once, the whole state
// broadcast every period) instead of the editor's pacing, for comparison.
const FULL_EVERY_PERIOD = args.has("full-every-period");

// A marker is "\u0001", the edit's number, "\u0002": characters no text holds.
const MARKER = new RegExp(`${String.fromCharCode(1)}(\\d+)${String.fromCharCode(2)}`, "g");

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

function chapterHtml(words: number): string {
  const vocabulary = ["the", "rain", "kept", "falling", "over", "harbour", "while", "she", "counted", "boats", "and", "letters", "from", "home"];
  const paragraphs: string[] = [];
  let made = 0;
  let seed = 7;
  while (made < words) {
    seed = (seed * 1103515245 + 12345) & 0x7fffffff;
    const length = Math.min(words - made, 60 + (seed % 81));
    const text: string[] = [];
    for (let i = 0; i < length; i += 1) text.push(vocabulary[(seed + i * 7) % vocabulary.length]);
    paragraphs.push(`<p>${text.join(" ")}.</p>`);
    made += length;
  }
  return paragraphs.join("");
}

/** Resident and peak memory of the backend serving `dataDir`, from /proc (Linux); null when unknown. */
function backendMemoryMb(dataDir: string): { now: number; peak: number } | null {
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (!readFileSync(`/proc/${entry}/cmdline`, "utf8").includes(dataDir)) continue;
      const status = readFileSync(`/proc/${entry}/status`, "utf8");
      const kb = (field: string) => Number(new RegExp(`${field}:\\s+(\\d+)`).exec(status)?.[1] ?? 0);
      return { now: kb("VmRSS") / 1024, peak: kb("VmHWM") / 1024 };
    } catch {
      // A process that ended meanwhile.
    }
  }
  return null;
}

function percentile(sorted: number[], p: number): number {
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

async function main() {
  const backend = await startBackend();
  const clients: SupabaseClient[] = [];
  const providers: SupabaseDocProvider[] = [];
  try {
    const author = await signUp(backend.url, "bench-coedit");
    const project = await author.client.from("projects").insert({ user_id: author.id, title: "Bench" }).select().single();
    if (project.error) throw project.error;
    const html = chapterHtml(WORDS);
    const chapter = await author.client.from("chapters").insert({ project_id: project.data.id, title: "Long", order_index: 0, content: { text: html } }).select().single();
    if (chapter.error) throw chapter.error;
    const id = chapter.data.id as string;

    const extensions = buildContentExtensions(undefined, true);
    const node = getSchema(extensions).nodeFromJSON(generateJSON(html, extensions));
    const seed = () => seedUpdateFromNode(node, html);
    const connect = () => {
      const client = createClient(backend.url, publishableKey, {
        auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
        realtime: { transport: TestWebSocket as unknown as never },
        accessToken: async () => author.accessToken,
      });
      clients.push(client);
      const doc = new Y.Doc();
      const provider = new SupabaseDocProvider(
        doc,
        client as unknown as CollabClient,
        { channel: `collab-chapters-${id}`, tableName: "chapters", columnName: "document_state", id },
        { seed, storage: null, ...(FULL_EVERY_PERIOD ? {} : EDITOR_PROVIDER_PACING) },
      );
      providers.push(provider);
      return provider;
    };
    const [a, b] = [connect(), connect()];
    await Promise.all([a.loaded, b.loaded]);
    // Both joined: each sends its full state on joining.
    await sleep(1500);

    // Each edit carries a marker (its number) so the receiver can time it.
    const sentAt = new Map<string, number>();
    const delivered: number[] = [];
    const watch = (provider: SupabaseDocProvider) =>
      provider.doc.on("update", (update: Uint8Array, origin: unknown) => {
        if (origin !== provider) return;
        const now = performance.now();
        const text = Buffer.from(update).toString("latin1");
        for (const match of text.matchAll(MARKER)) {
          const started = sentAt.get(match[1]);
          if (started !== undefined) {
            delivered.push(now - started);
            sentAt.delete(match[1]);
          }
        }
      });
    watch(a);
    watch(b);

    const started = performance.now();
    for (let edit = 0; edit < EDITS; edit += 1) {
      const provider = edit % 2 === 0 ? a : b;
      const fragment = provider.doc.getXmlFragment("default");
      const block = fragment.get((edit * 7919) % fragment.length) as Y.XmlElement;
      const text = block.get(0) as Y.XmlText | undefined;
      if (!(text instanceof Y.XmlText)) continue;
      const marker = `\u0001${edit}\u0002`;
      sentAt.set(String(edit), performance.now());
      // Type the marker and take it back out, as a word typed and corrected.
      const at = (edit * 31) % Math.max(1, text.length);
      provider.doc.transact(() => text.insert(at, marker));
      provider.doc.transact(() => text.delete(at, marker.length));
      await sleep(GAP_MS);
    }
    // Let the last deliveries and the last state write land.
    await sleep(3000);
    const elapsed = (performance.now() - started) / 1000;
    const texts = [a, b].map((provider) => provider.doc.getXmlFragment("default").toString());
    if (texts[0] !== texts[1]) throw new Error("the two documents did not converge");
    const stored = await author.client.from("chapters").select("document_state").eq("id", id).single();
    if (stored.error) throw stored.error;
    const stateBytes = (stored.data.document_state as number[]).length;
    const sorted = delivered.sort((x, y) => x - y);
    const htmlBytes = Buffer.byteLength(html);
    console.log(`chapter: ${WORDS} words, ${(htmlBytes / 1024).toFixed(0)} KiB of HTML; ${EDITS} edits over ${elapsed.toFixed(1)} s by two clients`);
    console.log(`delivery (${sorted.length} of ${EDITS} timed): p50 ${percentile(sorted, 50).toFixed(1)} ms, p95 ${percentile(sorted, 95).toFixed(1)} ms, p99 ${percentile(sorted, 99).toFixed(1)} ms, max ${sorted[sorted.length - 1].toFixed(1)} ms (goal p99 < 50 ms)`);
    const memory = backendMemoryMb(backend.dataDir);
    if (memory) console.log(`backend resident memory: ${memory.now.toFixed(0)} MB (peak ${memory.peak.toFixed(0)} MB)`);
    console.log(`stored document_state: ${(stateBytes / 1024).toFixed(0)} KiB = ${(stateBytes / htmlBytes).toFixed(2)} × the HTML (goal < 2)`);
  } finally {
    for (const provider of providers) {
      provider.destroy();
      provider.doc.destroy();
    }
    await Promise.all(clients.map((client) => client.realtime.disconnect()));
    await backend.stop();
  }
}

await main();
