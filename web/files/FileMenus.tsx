"use client";

import { Camera, FolderUp, PenLine } from "lucide-react";
import { useEffect } from "react";
import type { FileRow } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";

export interface ContextMenuState {
  x: number;
  y: number;
  file: FileRow;
}

/** The right-click menu of a file; any click elsewhere closes it. */
export function FileContextMenu({
  menu,
  selected,
  onClose,
  onPreview,
  onDownload,
  onToggle,
  onDelete,
}: {
  menu: ContextMenuState;
  selected: boolean;
  onClose: () => void;
  onPreview: () => void;
  onDownload: () => void;
  onToggle: () => void;
  /** Absent when the active role may not delete. */
  onDelete?: () => void;
}) {
  const { t } = useLanguage();
  useEffect(() => {
    const close = () => onClose();
    window.addEventListener("click", close);
    return () => window.removeEventListener("click", close);
  }, [onClose]);
  const item = "block w-full px-4 py-2 text-left text-[0.8rem] hover:bg-[var(--surface-state-hover)]";
  const act = (run: () => void) => () => {
    onClose();
    run();
  };
  return (
    <div
      role="menu"
      data-file-menu=""
      className="fixed z-[1200] min-w-44 overflow-hidden rounded-xl border border-[var(--border-ui)] bg-[var(--background-surface)] py-1 shadow-xl"
      style={{ left: menu.x, top: menu.y }}
      onClick={(event) => event.stopPropagation()}
    >
      <button type="button" role="menuitem" className={item} onClick={act(onPreview)}>
        {t("files.context.preview")}
      </button>
      <button type="button" role="menuitem" className={item} onClick={act(onDownload)}>
        {t("files.context.download")}
      </button>
      <button type="button" role="menuitem" className={item} onClick={act(onToggle)}>
        {selected ? "Deselect" : "Select"}
      </button>
      {onDelete ? (
        <>
          <div className="my-1 border-t border-[var(--border-ui)]" />
          <button type="button" role="menuitem" className={`${item} text-red-500`} onClick={act(onDelete)}>
            {t("files.context.delete")}
          </button>
        </>
      ) : null}
    </div>
  );
}

/** The narrow layout's bottom sheet of ways to add a file; each acts 150 ms after the sheet closes. */
export function AddSheet({ onClose, onUpload, onCamera, onDraw }: { onClose: () => void; onUpload: () => void; onCamera: () => void; onDraw: () => void }) {
  const later = (run: () => void) => () => {
    onClose();
    setTimeout(run, 150);
  };
  const options = [
    { icon: FolderUp, title: "Upload from Library", text: "Upload photos, documents or text files", run: onUpload },
    { icon: Camera, title: "Take Photo with Camera", text: "Snap a picture directly using your camera", run: onCamera },
    { icon: PenLine, title: "Sketch on Drawing Board", text: "Draw a new illustration or sketch", run: onDraw },
  ];
  return (
    <div className="fixed inset-0 z-[1250] flex flex-col justify-end" data-add-sheet="">
      <button type="button" aria-label="Close" className="absolute inset-0 bg-black/50" onClick={onClose} />
      <div className="relative rounded-t-3xl bg-[var(--background-surface)] p-4 pb-6">
        <button type="button" aria-label="Close" onClick={onClose} className="mx-auto mb-3 block h-1.5 w-10 rounded-full bg-[var(--border-ui)]" />
        <h2 className="text-[1rem] font-black text-[var(--text-primary)]">Add File</h2>
        <p className="mb-3 text-[0.78rem] text-[var(--text-tertiary)]">Select how you want to add files to your library</p>
        {options.map((option) => (
          <button key={option.title} type="button" onClick={later(option.run)} className="mb-2 flex w-full items-center gap-3 rounded-2xl border border-[var(--border-ui)] p-3 text-left">
            <option.icon className="h-5 w-5 text-[var(--primary)]" aria-hidden="true" />
            <span>
              <span className="block text-[0.85rem] font-bold text-[var(--text-primary)]">{option.title}</span>
              <span className="block text-[0.72rem] text-[var(--text-tertiary)]">{option.text}</span>
            </span>
          </button>
        ))}
        <button type="button" onClick={onClose} className="mt-1 w-full rounded-2xl py-2.5 text-[0.85rem] font-bold text-[var(--text-secondary)]">
          Cancel
        </button>
      </div>
    </div>
  );
}
