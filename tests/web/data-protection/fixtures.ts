// A project as the workspace holds it, and a backup store over the fake
// backend whose objects keep their bytes, so that media can be compared.
import { createSupabaseBackupStore, type BackupStore } from "../../../web/data-protection/backup-store";
import type { BackupContents } from "../../../web/data-protection/backup-format";
import type { ChapterRow, FileRow, ProjectRow, WorldElement } from "../../../web/foundation/data";
import { FakeBackend } from "../support/fake-supabase";

export const PROJECT_ID = "p-1";
const at = "2026-06-01T10:00:00.000Z";

export function project(overrides: Partial<ProjectRow> = {}): ProjectRow {
  return {
    id: PROJECT_ID,
    user_id: "u1",
    title: "My Novel!",
    description: null,
    genre: "Fantasy",
    scratchpad: "notes",
    settings: { dailyGoal: 500 },
    is_public: false,
    public_role: "viewer",
    invite_token: "secret-token",
    invite_token_enabled: true,
    invite_token_role: "editor",
    created_at: at,
    updated_at: at,
    ...overrides,
  };
}

export function chapter(id: string, order: number, text: string): ChapterRow {
  return { id, project_id: PROJECT_ID, title: `Chapter ${order + 1}`, content: { text }, word_count: text.split(/\s+/).length, order_index: order, document_state: null, created_at: at, updated_at: at };
}

export function element(id: string, type: string, attributes: Record<string, unknown> = {}): WorldElement {
  return { id, project_id: PROJECT_ID, type, name: `${type} ${id}`, description: "", attributes, created_at: at, updated_at: at };
}

export function fileRow(id: string, name: string, path = `u1/${id}/${name}`): FileRow {
  return { id, user_id: "u1", project_id: PROJECT_ID, file_name: name, file_path: path, file_size: 3, mime_type: "image/png", created_at: at };
}

export function sampleContents(): BackupContents {
  return {
    project: project(),
    chapters: [chapter("c-1", 0, "<p>It was a dark night — “quoted” ünïcode ✓</p>"), chapter("c-2", 1, "<p>Second</p>")],
    worldElements: [element("w-1", "character", { role: "hero" }), element("w-2", "calendar", { workspaceKind: "calendar", mode: "gregorian" })],
    files: [fileRow("f-1", "cover.png"), fileRow("f-2", "cover.png"), fileRow("f-3", "../../escape.txt")],
  };
}

/** The fake backend with byte-keeping objects behind the data page's store. */
export function backupBackend() {
  const backend = new FakeBackend();
  backend.signIn({ id: "u1", user_metadata: {} });
  const objects = new Map<string, Uint8Array>();
  const failing = new Set<string>();
  const inner = createSupabaseBackupStore(backend.client());
  const store: BackupStore = {
    ...inner,
    async download(path) {
      if (failing.has(path) || !objects.has(path)) throw new Error(`Object not found: ${path}`);
      return new Blob([objects.get(path)! as BlobPart]);
    },
    async upload(path, bytes) {
      if (failing.has(path)) throw new Error(`Upload refused: ${path}`);
      objects.set(path, bytes instanceof Uint8Array ? bytes.slice() : new Uint8Array(await bytes.arrayBuffer()));
    },
  };
  return { backend, objects, failing, store };
}

/** A console stand-in that keeps what it was told. */
export function newLog() {
  const warnings: unknown[][] = [];
  const errors: unknown[][] = [];
  return { warnings, errors, warn: (...args: unknown[]) => void warnings.push(args), error: (...args: unknown[]) => void errors.push(args) };
}
