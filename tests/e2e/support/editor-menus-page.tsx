// A page for the editor-menu browser tests: three real editors inside the
// language provider, with the backend client configured as the site builds
// it and the editor services that a page supplies. Editor "a" offers mention
// entries and has the toolbar; "b" has no entries; "c" is read-only and holds a stored mention. What the test reads
// and drives is published on `window.__editors`. Bundled by the test itself,
// so no test-only route ships with the site.
import { useRef, useState } from "react";
import { createRoot } from "react-dom/client";
import { LanguageProvider } from "@/web/foundation/language/LanguageProvider";
import { EditorServicesProvider, LazyRichTextEditor, type MentionItem, type RichTextEditorHandle } from "@/web/editor";
import { getSupabase } from "@/web/foundation/backend/supabase";
import { createCharacterImageSignedUrl } from "@/web/foundation/data";

type Name = "a" | "b" | "c";

interface TestApi {
  pickerCalls: Record<Name, number>;
  changes: Record<Name, string[]>;
  html(name: Name): string;
  setMentionItems(items: MentionItem[]): void;
}

const api: TestApi = {
  pickerCalls: { a: 0, b: 0, c: 0 },
  changes: { a: [], b: [], c: [] },
  html: () => "",
  setMentionItems: () => undefined,
};
(window as unknown as { __editors: TestApi }).__editors = api;

const ITEMS: MentionItem[] = [
  { id: "l-arcadia", label: "Arcadia", type: "location", description: "<p>A city of <b>bridges</b></p>", folderId: "p1", folderName: "This project", folderCategory: "active", projectId: "p1" },
  { id: "c-aria", label: "Aria", type: "character", description: "<p>The heroine</p>", imageUrl: "u/1/aria.png", folderId: "p1", folderName: "This project", folderCategory: "active", projectId: "p1" },
  { id: "o-rune", label: "Ember Rune", type: "lore", folderId: "p2", folderName: "Other projects", folderCategory: "shared", projectId: "p2" },
];

const STORED_MENTION =
  '<p>See <span data-type="mention" class="mention" id="o-rune" label="Ember Rune" type="lore" foldercategory="shared">@Ember Rune</span> for the rite.</p>';

function Editors() {
  const handles = { a: useRef<RichTextEditorHandle>(null), b: useRef<RichTextEditorHandle>(null), c: useRef<RichTextEditorHandle>(null) };
  const [items, setItems] = useState<MentionItem[]>(ITEMS);
  api.html = (name) => handles[name].current?.getHTML() ?? "";
  api.setMentionItems = setItems;
  const editor = (name: Name, extra: Record<string, unknown>) => (
    <section id={`editor-${name}`} style={{ width: 800, margin: "24px 0" }}>
      <LazyRichTextEditor
        ref={handles[name]}
        onChange={(html) => api.changes[name].push(html)}
        onOpenImagePicker={() => {
          api.pickerCalls[name] += 1;
        }}
        {...extra}
      />
    </section>
  );
  return (
    <main style={{ padding: 16 }}>
      {editor("a", { mentionItems: items })}
      {editor("b", { showToolbar: false })}
      {editor("c", { readOnly: true, value: STORED_MENTION, mentionItems: items })}
    </main>
  );
}

createRoot(document.getElementById("root")!).render(
  <LanguageProvider>
    <EditorServicesProvider services={{ whenClientReady: getSupabase, signImageUrl: createCharacterImageSignedUrl }}>
      <Editors />
    </EditorServicesProvider>
  </LanguageProvider>,
);
