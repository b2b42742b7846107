// One small project, stored in the fake backend, that the export tests read
// through the real engine: a title page's worth of project fields, three
// chapters (one without a title, one with a mention, a synopsis and
// entities) and a few world elements whose attributes hold the kinds of
// values stored records really carry.
import { configureDataServices } from "../../../web/foundation/data";
import { requestProjectExport, type ExportFormat, type ExportOptions } from "../../../web/export";
import { FakeBackend } from "../support/fake-supabase";

export const PROJECT_ID = "p-1";

const MENTION = '<span data-type="mention" data-id="c-1" data-label="Ana" data-mention-type="character">@Ana</span>';

export function fixtureRows() {
  return {
    projects: [
      {
        id: PROJECT_ID,
        user_id: "u-1",
        title: "My Novel: Part 1!",
        description: "<p>A story about <strong>two</strong> friends.</p>",
        genre: "Fantasy",
        created_at: "2026-01-01T00:00:00Z",
        updated_at: "2026-01-01T00:00:00Z",
      },
    ],
    chapters: [
      { id: "ch-2", project_id: PROJECT_ID, order_index: 1, title: "The Road", content: { text: `<p>${MENTION} walks.</p><ul><li><p>a</p></li><li><p>b</p></li></ul>`, synopsis: "<p>Ana leaves.</p>" } },
      { id: "ch-1", project_id: PROJECT_ID, order_index: 0, title: "Beginnings", content: { text: "<p>Tom &amp; Jerry said &amp;lt;hi&amp;gt;.</p><p>Second&nbsp;paragraph.</p>" } },
      { id: "ch-3", project_id: PROJECT_ID, order_index: 2, title: "", content: "" },
      { id: "other", project_id: "p-2", order_index: 0, title: "Elsewhere", content: { text: "<p>Not ours.</p>" } },
    ],
    world_elements: [
      { id: "c-1", project_id: PROJECT_ID, type: "character", name: "Ana", description: "<p>The lead.</p>", attributes: { role: "Protagonist", age: 30, summary: "<p>Brave.</p>", image_path: "u-1/characters/x.png" } },
      { id: "c-2", project_id: PROJECT_ID, type: "character", name: "Bo", description: "", attributes: {} },
      {
        id: "i-1",
        project_id: PROJECT_ID,
        type: "item",
        name: "Lantern",
        description: "<p>Old &amp; bright.</p>",
        attributes: {
          category: "Relic",
          item_image_url: "data:image/png;base64,AAAA",
          cover_image: "data:image/png;base64,BBBB",
          reference_url: "https://example.test/lantern",
          variants: '[{"id":"v1","name":"Small"}]',
          key_figures: ["Ana", "", "Bo"],
          stats: { weightKg: 2, origin: "<p>North</p>", empty: "" },
          hidden: null,
          order_index: 3,
        },
      },
      { id: "l-1", project_id: PROJECT_ID, type: "lore", name: "Old Gods", description: "<p>Once.</p>", attributes: { diagramType: "tree" } },
    ],
  };
}

/** A fake backend holding the fixture, signed in, wired into the data services. */
export function installFixture(): { backend: FakeBackend; restore: () => void } {
  const backend = new FakeBackend();
  const rows = fixtureRows();
  backend.tables.projects = rows.projects;
  backend.tables.chapters = rows.chapters;
  backend.tables.world_elements = rows.world_elements;
  backend.signIn({ id: "u-1", email: "u@example.test" });
  const restore = configureDataServices({ getClient: async () => backend.client(), log: { error: () => {}, warn: () => {} } });
  return { backend, restore };
}

export async function exportText(format: ExportFormat | string, options: ExportOptions = {}): Promise<{ text: string; contentType: string; fileName: string }> {
  const result = await requestProjectExport(PROJECT_ID, format, options);
  return { text: await result.blob.text(), contentType: result.contentType, fileName: result.fileName };
}

/** Installs a page at `pathname` whose storage holds `language` under the interface-language key. */
export function installPage(pathname: string, language: string | null): () => void {
  const globals = globalThis as Record<string, unknown>;
  const previous = globals.window;
  const store = new Map<string, string>();
  if (language !== null) store.set("tovik_language", language);
  globals.window = {
    location: { pathname },
    localStorage: { getItem: (key: string) => store.get(key) ?? null, setItem: (key: string, value: string) => store.set(key, value) },
  };
  return () => {
    globals.window = previous;
  };
}
