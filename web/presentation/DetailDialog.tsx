"use client";

import { X } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import { useEffect } from "react";
import { getChapterText } from "@/web/foundation/data";
import { attributeTiles, dateLabel, elementDetailText, groupDigits, viewText, type PresentationItem, type Translate } from "./derivations";
import { isKnownKind } from "./modules";
import { AccentTile } from "./parts";

function Body({ item, t }: { item: PresentationItem; t: Translate }) {
  const { source } = item;
  if (source.kind === "chapter") {
    const text = viewText(getChapterText(source.record.content));
    return (
      <>
        <p className="text-xs font-semibold uppercase tracking-wide opacity-60" data-detail-kicker="">
          {t("view.reader.chapter")} / {t("view.count.words", { count: groupDigits(source.record.word_count || 0) })}
        </p>
        <h2 className="mt-2 text-3xl font-bold tracking-tight">{item.title}</h2>
        <hr className="my-5 border-[rgba(120,120,128,0.22)]" />
        <div className="whitespace-pre-line leading-relaxed">{text || t("view.empty.chapterProse")}</div>
      </>
    );
  }
  if (source.kind === "element" && isKnownKind(source.record.type)) {
    const element = source.record;
    const tiles = attributeTiles(element.attributes);
    return (
      <>
        <AccentTile icon={item.icon} accent={item.accent} size={48} />
        <p className="mt-4 text-xs font-semibold uppercase tracking-wide opacity-60" data-detail-kicker="">
          {item.label} / {dateLabel(element.updated_at)}
        </p>
        <h2 className="mt-1 text-3xl font-bold tracking-tight">{element.name || t("world.entry.untitled")}</h2>
        <hr className="my-5 border-[rgba(120,120,128,0.22)]" />
        <div className="whitespace-pre-line leading-relaxed">{elementDetailText(element, t("view.empty.viewText"))}</div>
        {tiles.length > 0 ? (
          <div className="mt-6 grid grid-cols-2 gap-3 min-[600px]:grid-cols-3">
            {tiles.map((tile, position) => (
              <div key={position} data-attribute-tile="" className="rounded-[16px] bg-[rgba(120,120,128,0.08)] p-3">
                <div className="text-[0.7rem] font-semibold uppercase tracking-wide opacity-60">{tile.label}</div>
                <div className="mt-0.5 line-clamp-3 break-words text-sm font-semibold">{tile.value}</div>
              </div>
            ))}
          </div>
        ) : null}
      </>
    );
  }
  return (
    <>
      <AccentTile icon={item.icon} accent={item.accent} size={48} />
      <p className="mt-4 text-xs font-semibold uppercase tracking-wide opacity-60" data-detail-kicker="">
        {item.label}
      </p>
      <h2 className="mt-1 text-3xl font-bold tracking-tight">{item.title}</h2>
      <hr className="my-5 border-[rgba(120,120,128,0.22)]" />
      <div className="whitespace-pre-line leading-relaxed">{item.body || t("view.empty.previewText")}</div>
      <p className="mt-4 text-sm opacity-60">{t("view.common.updated", { date: dateLabel(item.updatedAt) })}</p>
    </>
  );
}

/** The open item, read only; Escape, the close button or a click beside it closes it. */
export function DetailDialog({ item, onClose, t }: { item: PresentationItem | null; onClose: () => void; t: Translate }) {
  const closeLabel = t("common.close");
  useEffect(() => {
    if (!item) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") onClose();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [item, onClose]);

  return (
    <AnimatePresence>
      {item ? (
        <motion.div
          key="detail"
          className="fixed inset-0 z-[60] flex items-end justify-center bg-black/40 p-3 backdrop-blur-sm min-[900px]:items-center min-[900px]:p-8"
          initial={{ opacity: 0 }}
          animate={{ opacity: 1 }}
          exit={{ opacity: 0 }}
          onClick={onClose}
        >
          <motion.div
            role="dialog"
            aria-modal="true"
            aria-label={item.title}
            data-view-detail={item.id}
            initial={{ y: 48, opacity: 0 }}
            animate={{ y: 0, opacity: 1 }}
            exit={{ y: 48, opacity: 0 }}
            transition={{ type: "spring", stiffness: 320, damping: 32 }}
            onClick={(event) => event.stopPropagation()}
            className="relative max-h-[88dvh] w-full max-w-[900px] overflow-y-auto rounded-[28px] border border-[rgba(120,120,128,0.22)] bg-[#f5f5f7] p-6 text-[#1d1d1f] shadow-2xl min-[900px]:p-10 dark:border-[rgba(255,255,255,0.1)] dark:bg-[#18181b] dark:text-[#f5f5f7]"
          >
            <button
              type="button"
              onClick={onClose}
              aria-label={closeLabel}
              title={closeLabel}
              className="absolute right-4 top-4 flex size-10 items-center justify-center rounded-full bg-[rgba(120,120,128,0.16)] hover:bg-[rgba(120,120,128,0.26)]"
            >
              <X size={18} aria-hidden="true" />
            </button>
            <Body item={item} t={t} />
          </motion.div>
        </motion.div>
      ) : null}
    </AnimatePresence>
  );
}
