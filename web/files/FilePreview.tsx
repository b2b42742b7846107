"use client";

import { Loader2, X } from "lucide-react";
import { useEffect, useState } from "react";
import { createCharacterImageSignedUrl, downloadWorkspaceFile, type FileRow } from "@/web/foundation/data";
import { KindIcon } from "./FileViews";
import { fileKind, formatFileSize, isTextFile } from "./file-model";

type Body = { state: "loading" } | { state: "image"; url: string } | { state: "text"; text: string } | { state: "none" };

/** What the preview shows: an image by its signed address, a text file's text, else nothing. */
function usePreviewBody(file: FileRow): Body {
  const [body, setBody] = useState<{ id: string; body: Body } | null>(null);
  useEffect(() => {
    let live = true;
    const settle = (next: Body) => {
      if (live) setBody({ id: file.id, body: next });
    };
    const load = async (): Promise<Body> => {
      if (fileKind(file.mime_type) === "image") {
        const url = await createCharacterImageSignedUrl(file.file_path);
        return url ? { state: "image", url } : { state: "none" };
      }
      if (isTextFile(file)) return { state: "text", text: await (await downloadWorkspaceFile(file)).text() };
      return { state: "none" };
    };
    load().then(settle, () => settle({ state: "none" }));
    return () => {
      live = false;
    };
  }, [file]);
  return body?.id === file.id ? body.body : { state: "loading" };
}

export interface FilePreviewProps {
  file: FileRow;
  deleting: boolean;
  canDelete: boolean;
  onClose: () => void;
  onDelete: () => void;
  onDownload: () => void;
}

export function FilePreview({ file, deleting, canDelete, onClose, onDelete, onDownload }: FilePreviewProps) {
  const body = usePreviewBody(file);
  const kind = fileKind(file.mime_type);
  const created = new Date(file.created_at);
  return (
    <div data-file-preview={file.id} className="fixed inset-0 z-[1300] flex items-center justify-center bg-black/60 p-4 backdrop-blur-sm" onClick={onClose}>
      <div
        role="dialog"
        aria-label={file.file_name}
        onClick={(event) => event.stopPropagation()}
        className="flex max-h-[90vh] w-full max-w-[1024px] flex-col overflow-hidden rounded-3xl bg-[var(--background-surface)] shadow-2xl"
      >
        <div className="flex items-center gap-3 border-b border-[var(--border-ui)] px-4 py-3">
          <KindIcon kind={kind === "image" ? "image" : "document"} className="h-5 w-5 text-[var(--text-secondary)]" />
          <div className="min-w-0 flex-1">
            <p className="truncate text-[0.9rem] font-bold text-[var(--text-primary)]">{file.file_name}</p>
            <p className="text-[0.72rem] text-[var(--text-tertiary)]">
              {formatFileSize(file.file_size)}
              {Number.isNaN(created.getTime()) ? "" : ` • ${created.toLocaleDateString()}`}
            </p>
          </div>
          <button type="button" aria-label="Close" onClick={onClose} className="rounded-full p-1.5 text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]">
            <X className="h-5 w-5" aria-hidden="true" />
          </button>
        </div>
        <div className="flex min-h-[240px] flex-1 items-center justify-center overflow-auto bg-[var(--surface-container)] p-4">
          {body.state === "loading" ? (
            <div className="flex flex-col items-center gap-2 text-[var(--text-tertiary)]">
              <Loader2 className="h-6 w-6 animate-spin" aria-hidden="true" />
              <span className="text-[0.8rem] font-bold">Loading Preview</span>
            </div>
          ) : body.state === "image" ? (
            <img src={body.url} alt={file.file_name} data-preview-image="" className="max-h-[65vh] max-w-full object-contain" />
          ) : body.state === "text" ? (
            // Shown as text: whatever the file holds, nothing in it is read as markup.
            <pre data-preview-text="" className="max-h-[65vh] w-full overflow-auto whitespace-pre-wrap break-words font-mono text-[0.8rem] text-[var(--text-primary)]">
              {body.text}
            </pre>
          ) : (
            <p className="text-[0.85rem] text-[var(--text-tertiary)]">No preview available for this file type</p>
          )}
        </div>
        <div className="flex items-center justify-between gap-2 border-t border-[var(--border-ui)] px-4 py-3">
          {canDelete ? (
            <button
              type="button"
              onClick={onDelete}
              disabled={deleting}
              className="inline-flex items-center gap-1.5 rounded-full px-3 py-1.5 text-[0.8rem] font-bold text-red-500 hover:bg-red-500/10 disabled:opacity-50"
            >
              {deleting ? <Loader2 className="h-4 w-4 animate-spin" aria-hidden="true" /> : null}
              Delete File
            </button>
          ) : (
            <span />
          )}
          <div className="flex gap-2">
            <button type="button" onClick={onClose} className="rounded-full px-4 py-1.5 text-[0.8rem] font-bold text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]">
              Close
            </button>
            <button type="button" onClick={onDownload} className="rounded-full bg-[var(--primary)] px-4 py-1.5 text-[0.8rem] font-bold text-white">
              Download
            </button>
          </div>
        </div>
      </div>
    </div>
  );
}
