"use client";

import { Users, Plus, Loader2 } from "lucide-react";
import { usePathname, useRouter, useSearchParams } from "next/navigation";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { addressWithId, EntryPageLoading, useShownSaveState, useWorldEntryEditing } from "@/web/entry-kit";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { PageButton, PageHeader, PageShell, SaveStatusPill } from "@/web/workspace";
import { BiblePage } from "../shared/BibleRichText";
import { CharacterDetail } from "./CharacterDetail";
import { CharacterList } from "./CharacterList";
import { type CharacterDraft, characterAttributes, characterFilter, readCharacterDraft, sameCharacterDraft } from "./character-model";

const QUIET_MS = 1500;
/** How long the page shows "Saved" after a success. */
export const CHARACTER_SUCCESS_MS = 2400;

/** Whether an Escape belongs to something open above the page: a menu of an editor, or a dialog. */
function escapeHandledElsewhere(event: KeyboardEvent, openAtCapture: boolean): boolean {
  if (event.defaultPrevented || openAtCapture) return true;
  const target = event.target instanceof Element ? event.target : null;
  return target?.closest('[role="dialog"], [data-mention-menu], [data-slash-menu]') != null;
}

function overlayOpen(): boolean {
  return document.querySelector('[role="dialog"], [data-mention-menu], [data-slash-menu]') !== null;
}

export function CharactersPage() {
  return (
    <BiblePage>
      <CharactersView />
    </BiblePage>
  );
}

function CharactersView() {
  const workspace = useDashboardWorkspace();
  const router = useRouter();
  const pathname = usePathname();
  const searchParams = useSearchParams();
  const queryId = searchParams.get("id");
  const search = searchParams.toString();
  const { selectedCharacterId, setSelectedCharacterId } = workspace;

  const characters = useMemo(() => workspace.worldElements.filter((e) => e.type === "character"), [workspace.worldElements]);
  const [searchText, setSearchText] = useState("");
  const filter = useMemo(() => characterFilter(characters), [characters]);
  const listed = useMemo(() => filter(searchText), [filter, searchText]);
  const searchRef = useRef<HTMLInputElement>(null);

  // Closed by "Back", Escape or a delete: the list stays although the
  // workspace selects its first character again.
  const [closed, setClosed] = useState(false);
  const [seenQuery, setSeenQuery] = useState(queryId);
  if (queryId !== seenQuery) {
    setSeenQuery(queryId);
    // A new character in the address opens it; its removal by a close does not undo the close.
    if (queryId !== null) setClosed(false);
  }
  useEffect(() => {
    if (queryId !== null && queryId !== selectedCharacterId) setSelectedCharacterId(queryId);
    // Only a new address moves the workspace's selection.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [queryId]);
  // Without a selection the workspace selects its first character (in an
  // effect, after this render); the page opens that character at once, so
  // that a page opened without `id` does not first lay out the whole list
  // for one frame and then replace it with the character.
  const openId = queryId ?? (closed ? null : (selectedCharacterId ?? characters[0]?.id ?? null));
  const open = characters.find((c) => c.id === openId) ?? null;

  const editing = useWorldEntryEditing<CharacterDraft>({
    kind: "character",
    open,
    read: readCharacterDraft,
    same: sameCharacterDraft,
    updates: (fresh, draft) => ({ name: draft.name, description: draft.description, attributes: characterAttributes(fresh.attributes, draft) }),
    quietMs: QUIET_MS,
    errors: { save: "Unable to save character.", create: "Unable to create character.", remove: "Unable to delete character." },
  });
  // The draft is the open character's own from the render that opens it
  // (it is read from the stored row until the first change), so the detail
  // shows in that render rather than in the one after.
  const { canWrite, status, entry, draft, creating, deleting } = editing;
  const detailState = useShownSaveState(status.state(entry.saving));

  const choose = useCallback(
    (id: string) => {
      router.replace(addressWithId(pathname, search, id), { scroll: false });
      setSelectedCharacterId(id);
      setClosed(false);
    },
    [router, pathname, search, setSelectedCharacterId],
  );
  const close = useCallback(() => {
    void entry.flush();
    setSelectedCharacterId(null);
    router.replace(addressWithId(pathname, search, null), { scroll: false });
    setClosed(true);
  }, [entry, router, pathname, search, setSelectedCharacterId]);

  const create = () => editing.create(choose);
  const remove = () => editing.remove(close);

  // Keyboard: Alt+N creates, Ctrl/Cmd+F searches the list, Escape closes
  // the character unless a menu or a dialog above the page takes it.
  const keys = useRef({ create, close, canWrite, isOpen: open !== null });
  keys.current = { create, close, canWrite, isOpen: open !== null };
  useEffect(() => {
    let overlayAtCapture = false;
    const capture = (event: KeyboardEvent) => {
      if (event.key === "Escape") overlayAtCapture = overlayOpen();
    };
    const onKey = (event: KeyboardEvent) => {
      const current = keys.current;
      const key = event.key.toLowerCase();
      if (event.altKey && !event.ctrlKey && !event.metaKey && (key === "n" || event.code === "KeyN")) {
        if (!current.canWrite) return;
        event.preventDefault();
        void current.create();
        return;
      }
      if ((event.ctrlKey || event.metaKey) && key === "f" && !current.isOpen) {
        event.preventDefault();
        searchRef.current?.focus();
        return;
      }
      if (event.key === "Escape" && current.isOpen) {
        const elsewhere = escapeHandledElsewhere(event, overlayAtCapture);
        overlayAtCapture = false;
        if (elsewhere) return;
        event.preventDefault();
        current.close();
      }
    };
    window.addEventListener("keydown", capture, true);
    window.addEventListener("keydown", onKey);
    return () => {
      window.removeEventListener("keydown", capture, true);
      window.removeEventListener("keydown", onKey);
    };
  }, []);

  if (workspace.loading && characters.length === 0) {
    return <EntryPageLoading />;
  }

  const header = (
    <PageHeader
      icon={<Users aria-hidden="true" />}
      title="Characters"
      meta={open ? draft?.name || open.name || "Unnamed Character" : `${listed.length}`}
      actions={
        <>
          <SaveStatusPill state={editing.shownState} />
          {canWrite ? (
            <PageButton
              size="sm"
              variant="primary"
              icon={creating ? <Loader2 className="animate-spin" /> : <Plus />}
              disabled={creating}
              onClick={() => void create()}
            >
              Add New Character
            </PageButton>
          ) : null}
        </>
      }
    />
  );

  return (
    <PageShell header={header} padded={false}>
      <div className="flex h-full min-h-0 w-full">
        {open ? (
          draft ? (
            <CharacterDetail
              key={open.id}
              character={open}
              draft={draft}
              dirty={entry.dirty}
              saving={entry.saving}
              canWrite={canWrite}
              deleting={deleting}
              pillState={detailState}
              banner={status.error ?? workspace.error}
              onBack={close}
              onDelete={() => void remove()}
              onChange={entry.update}
              onSaveNow={entry.flush}
            />
          ) : null
        ) : (
          <>
            <CharacterList characters={listed} searchText={searchText} onSearch={setSearchText} searchRef={searchRef} onOpen={choose} />
            <div className="hidden flex-1 flex-col items-center justify-center gap-2 p-8 text-center lg:flex">
              <Users className="h-10 w-10 text-[var(--text-tertiary)]" aria-hidden="true" />
              <p className="text-lg font-bold text-[var(--text-primary)]">No character selected</p>
              <p className="max-w-sm text-[0.85rem] text-[var(--text-tertiary)]">
                Select a character from the navigation panel or create a new one to start writing their story arc.
              </p>
            </div>
          </>
        )}
      </div>
    </PageShell>
  );
}
