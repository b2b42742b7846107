"use client";

import type { SuggestionProps } from "@tiptap/suggestion";
import { forwardRef, useEffect, useImperativeHandle, useMemo, useRef, useState } from "react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import type { SuggestionMenuHandle } from "../extensions/suggestion-popup";
import { useEditorServices } from "../services";
import {
  MENTION_FOLDER_STYLES,
  MENTION_KIND_STYLES,
  buildMentionSections,
  highlightPieces,
  isMentionKind,
  mentionImageSource,
  mentionInitial,
  mentionPlainText,
  type MentionItem,
  type MentionRow,
  type RankedMention,
} from "./model";

export type MentionMenuProps = SuggestionProps<RankedMention, MentionItem>;

function Highlighted({ text, query }: { text: string; query: string }) {
  return (
    <>
      {highlightPieces(text, query).map((piece, index) =>
        piece.match ? (
          <mark key={index} className="bg-transparent font-semibold text-[var(--primary)]">
            {piece.text}
          </mark>
        ) : (
          <span key={index}>{piece.text}</span>
        ),
      )}
    </>
  );
}

/**
 * The entry's picture, or its initial in the kind's colour while there is
 * none, while a signed address loads, or when it fails. Each tile keeps the
 * path it asked for: an address arriving for an earlier entry is ignored.
 */
function PictureTile({ item }: { item: MentionItem }) {
  const source = useMemo(() => mentionImageSource(item.imageUrl), [item.imageUrl]);
  const [signed, setSigned] = useState<{ path: string; src: string | null } | null>(null);
  const [failed, setFailed] = useState<string | null>(null);
  const { signImageUrl } = useEditorServices();

  useEffect(() => {
    if (source.kind !== "storage") return;
    let current = true;
    signImageUrl(source.path).then(
      (src) => current && setSigned({ path: source.path, src }),
      () => current && setSigned({ path: source.path, src: null }),
    );
    return () => {
      current = false;
    };
  }, [source, signImageUrl]);

  const src = source.kind === "direct" ? source.src : source.kind === "storage" && signed?.path === source.path ? signed.src : null;
  const kindStyle = isMentionKind(item.type) ? MENTION_KIND_STYLES[item.type] : null;
  if (src && failed !== src) {
    return <img src={src} alt="" onError={() => setFailed(src)} className="h-9 w-9 shrink-0 rounded-lg object-cover" />;
  }
  return (
    <span className={cn("flex h-9 w-9 shrink-0 items-center justify-center rounded-lg text-sm font-bold", kindStyle?.accentClass ?? "bg-[var(--surface-container)] text-[var(--primary)]")}>
      {mentionInitial(item)}
    </span>
  );
}

function Row({ row, query, highlighted, onHover, onPick }: { row: MentionRow; query: string; highlighted: boolean; onHover: () => void; onPick: () => void }) {
  const { item } = row;
  const kindStyle = isMentionKind(item.type) ? MENTION_KIND_STYLES[item.type] : null;
  const label = mentionPlainText(item.label);
  const description = mentionPlainText(item.description);
  const caption = kindStyle ? `${row.folderTitle} / ${kindStyle.label}` : row.folderTitle;
  return (
    <div
      role="option"
      aria-selected={highlighted}
      data-mention-row={row.index}
      data-mention-id={item.id}
      onMouseEnter={onHover}
      onMouseDown={(event) => {
        // The editor keeps the focus; the press alone inserts the entry.
        event.preventDefault();
        onPick();
      }}
      className={cn("flex cursor-pointer items-start gap-3 rounded-lg px-2 py-2", highlighted ? "bg-[var(--surface-state-hover)]" : "hover:bg-[var(--surface-state-hover)]")}
    >
      <PictureTile item={item} />
      <span className="min-w-0 flex-1">
        <span className="block truncate text-sm font-semibold text-[var(--text-primary)]" data-mention-label="">
          <Highlighted text={label} query={query} />
        </span>
        <span className="block truncate text-[11px] text-[var(--text-tertiary)]">{caption}</span>
        {description ? (
          <span className="line-clamp-2 text-xs text-[var(--text-secondary)]">
            <Highlighted text={description} query={query} />
          </span>
        ) : null}
      </span>
      <span className={cn("shrink-0 rounded-full px-2 py-0.5 text-[10px] font-semibold uppercase", kindStyle?.badgeClass ?? "bg-[var(--surface-container)] text-[var(--text-tertiary)]")}>
        {item.type}
      </span>
    </div>
  );
}

/**
 * The "@" menu: the ranked entries in a recents section and folder groups,
 * one highlighted row that the arrow keys, Tab and the pointer move, Enter
 * or a press inserting it.
 */
export const MentionMenu = forwardRef<SuggestionMenuHandle, MentionMenuProps>(function MentionMenu({ items, query, command }, ref) {
  const { t } = useLanguage();
  const sections = useMemo(() => buildMentionSections(items, query), [items, query]);
  const rows = useMemo(() => sections.flatMap((section) => section.rows), [sections]);
  const [highlight, setHighlight] = useState(0);
  const listRef = useRef<HTMLDivElement>(null);
  const state = useRef({ rows, highlight, command });
  state.current = { rows, highlight, command };

  // A shorter list pulls the highlight onto its last row.
  useEffect(() => {
    setHighlight((at) => (at >= rows.length ? Math.max(0, rows.length - 1) : at));
  }, [rows.length]);

  useEffect(() => {
    listRef.current?.querySelector(`[data-mention-row="${highlight}"]`)?.scrollIntoView({ block: "nearest" });
  }, [highlight]);

  useImperativeHandle(ref, () => ({
    onKeyDown(event) {
      const { rows: current, highlight: at, command: insert } = state.current;
      if (!current.length) return false;
      if (event.key === "ArrowDown" || event.key === "Tab") {
        setHighlight((at + 1) % current.length);
        return true;
      }
      if (event.key === "ArrowUp") {
        setHighlight((at - 1 + current.length) % current.length);
        return true;
      }
      if (event.key === "Enter") {
        const row = current[at];
        if (row) insert(row.item);
        return true;
      }
      return false;
    },
  }));

  return (
    <div data-mention-menu="" className="flex w-full flex-col overflow-hidden rounded-xl border border-[var(--border-ui)] bg-[var(--background-surface)] shadow-xl">
      <div className="flex items-center gap-2 border-b border-[var(--border-ui)] px-3 py-2">
        <span className="flex h-7 w-7 items-center justify-center rounded-lg bg-[var(--primary)]/10 text-sm font-bold text-[var(--primary)]">@</span>
        <span className="min-w-0">
          <span className="block text-sm font-semibold text-[var(--text-primary)]">{t("mention.dropdown.title")}</span>
          <span className="block truncate text-xs text-[var(--text-tertiary)]" data-mention-query="">
            {query ? query : t("mention.dropdown.search")}
          </span>
        </span>
      </div>
      <div ref={listRef} role="listbox" aria-label={t("mention.dropdown.title")} className="max-h-[280px] overflow-y-auto px-1 pb-1">
        {rows.length === 0 ? (
          <p className="px-3 py-4 text-center text-xs text-[var(--text-tertiary)]" data-mention-empty="">
            {query ? `${t("mention.dropdown.noResults")} @${query}` : t("mention.dropdown.start")}
          </p>
        ) : (
          sections.map((section) => {
            const folder = section.category ? MENTION_FOLDER_STYLES[section.category] : null;
            return (
              <div key={section.key} data-mention-section={section.title}>
                <div className="sticky top-0 z-10 flex items-center gap-2 bg-[var(--background-surface)] px-2 pb-1 pt-2 text-[11px] font-semibold uppercase tracking-wide">
                  {section.icon ? <span aria-hidden="true">{section.icon}</span> : null}
                  <span className={cn("truncate", folder?.accentClass ?? "text-[var(--text-tertiary)]")}>{section.title}</span>
                  {section.badge ? (
                    <span className={cn("ml-auto truncate rounded-full px-2 py-0.5 text-[10px] normal-case", folder?.badgeClass)}>{section.badge}</span>
                  ) : (
                    <span aria-hidden="true" className="ml-1 h-px flex-1 bg-[var(--border-ui)]" />
                  )}
                </div>
                {section.rows.map((row) => (
                  <Row
                    key={row.item.id}
                    row={row}
                    query={query}
                    highlighted={row.index === highlight}
                    onHover={() => setHighlight(row.index)}
                    onPick={() => command(row.item)}
                  />
                ))}
              </div>
            );
          })
        )}
      </div>
      <div className="border-t border-[var(--border-ui)] px-3 py-1.5 text-[11px] text-[var(--text-tertiary)]" data-mention-footer="">
        {rows.length} {t("mention.dropdown.results")}
      </div>
    </div>
  );
});
