"use client";

import { Download, Eye, File as FileIcon, FileText, Image as ImageIcon, Loader2, Trash2 } from "lucide-react";
import type { MouseEvent as ReactMouseEvent } from "react";
import { useImageAddress } from "@/web/entry-kit";
import type { FileRow } from "@/web/foundation/data";
import { cn } from "@/web/foundation/ui/cn";
import { type FileKind, type FileView, fileKind, formatFileSize, listDate } from "./file-model";

export interface FileViewsProps {
  view: FileView;
  files: readonly FileRow[];
  selected: ReadonlySet<string>;
  deletingId: string | null;
  language: string;
  narrow: boolean;
  onToggle: (file: FileRow) => void;
  onPreview: (file: FileRow) => void;
  onDownload: (file: FileRow) => void;
  /** Whether the active role may delete files. */
  canDelete: boolean;
  onDelete: (file: FileRow) => void;
  onContextMenu: (event: ReactMouseEvent, file: FileRow) => void;
}

export function KindIcon({ kind, className }: { kind: FileKind; className?: string }) {
  if (kind === "image") return <ImageIcon className={className} aria-hidden="true" />;
  if (kind === "document") return <FileText className={className} aria-hidden="true" />;
  return <FileIcon className={className} aria-hidden="true" />;
}

/** An image file's picture (a spinner until its signed address arrives, the kind icon when that fails); other kinds their icon. */
export function Thumbnail({ file, className, iconClassName }: { file: FileRow; className?: string; iconClassName?: string }) {
  const kind = fileKind(file.mime_type);
  const address = useImageAddress(kind === "image" ? file.file_path : "", false);
  if (kind === "image" && address.loading) return <Loader2 className={cn("animate-spin text-[var(--text-tertiary)]", iconClassName)} aria-hidden="true" />;
  if (kind === "image" && address.url) return <img src={address.url} alt="" data-file-thumb="" className={className} />;
  return <KindIcon kind={kind} className={cn("text-[var(--text-tertiary)]", iconClassName)} />;
}

const GRID_COLUMNS = "grid grid-cols-2 gap-3 sm:grid-cols-3 md:grid-cols-4 lg:grid-cols-5 xl:grid-cols-6";
const ROUND_ACTION = "flex h-7 w-7 items-center justify-center rounded-full bg-black/60 text-white hover:bg-black/80";

/** The gallery, grid or list of the visible files. */
export function FileViews(props: FileViewsProps) {
  if (props.view === "list") return <ListView {...props} />;
  if (props.view === "grid") return <GridView {...props} />;
  return <GalleryView {...props} />;
}

function Toggle({ checked, onChange, name }: { checked: boolean; onChange: () => void; name: string }) {
  return (
    <input
      type="checkbox"
      aria-label={`Select ${name}`}
      checked={checked}
      onClick={(event) => event.stopPropagation()}
      onChange={onChange}
      className="h-4 w-4 accent-[var(--primary)]"
    />
  );
}

function GalleryView({ files, selected, narrow, onToggle, onPreview, onContextMenu }: FileViewsProps) {
  return (
    <div className={GRID_COLUMNS} data-file-view="gallery">
      {files.map((file) => (
        <div
          key={file.id}
          data-file-tile={file.id}
          role="button"
          tabIndex={0}
          onClick={() => onPreview(file)}
          onKeyDown={(event) => {
            if (event.key === "Enter") onPreview(file);
          }}
          onContextMenu={(event) => onContextMenu(event, file)}
          className={cn(
            "group relative aspect-square cursor-pointer overflow-hidden rounded-2xl border-2 bg-[var(--surface-container)]",
            selected.has(file.id) ? "border-[var(--primary)]" : "border-transparent",
          )}
        >
          <div className="flex h-full w-full items-center justify-center">
            <Thumbnail file={file} className="h-full w-full object-cover transition-transform duration-300 group-hover:scale-105" iconClassName="h-10 w-10" />
          </div>
          <div
            className={cn(
              "absolute inset-x-0 bottom-0 bg-gradient-to-t from-black/80 to-transparent p-2 text-white",
              narrow ? "block" : "opacity-0 transition group-hover:opacity-100",
            )}
          >
            <p className="truncate text-[0.75rem] font-bold" data-file-name="">{file.file_name}</p>
            <p className="text-[0.65rem] opacity-80" data-file-size="">{formatFileSize(file.file_size)}</p>
          </div>
          <div className="absolute left-2 top-2">
            <Toggle checked={selected.has(file.id)} onChange={() => onToggle(file)} name={file.file_name} />
          </div>
          <button
            type="button"
            title="Preview file"
            aria-label="Preview file"
            onClick={(event) => {
              event.stopPropagation();
              onPreview(file);
            }}
            className={cn("absolute right-2 top-2", ROUND_ACTION)}
          >
            <Eye className="h-3.5 w-3.5" aria-hidden="true" />
          </button>
        </div>
      ))}
    </div>
  );
}

function RowActions({ file, deletingId, onPreview, onDownload, canDelete, onDelete, showPreview }: FileViewsProps & { file: FileRow; showPreview: boolean }) {
  const stop = (run: () => void) => (event: ReactMouseEvent) => {
    event.stopPropagation();
    run();
  };
  return (
    <>
      {showPreview ? (
        <button type="button" title="Preview" aria-label="Preview" onClick={stop(() => onPreview(file))} className={ROUND_ACTION}>
          <Eye className="h-3.5 w-3.5" aria-hidden="true" />
        </button>
      ) : null}
      <button type="button" title="Download" aria-label="Download" onClick={stop(() => onDownload(file))} className={ROUND_ACTION}>
        <Download className="h-3.5 w-3.5" aria-hidden="true" />
      </button>
      {canDelete ? (
        <button type="button" title="Delete" aria-label="Delete" disabled={deletingId === file.id} onClick={stop(() => onDelete(file))} className={cn(ROUND_ACTION, "hover:bg-red-600")}>
          {deletingId === file.id ? <Loader2 className="h-3.5 w-3.5 animate-spin" aria-hidden="true" /> : <Trash2 className="h-3.5 w-3.5" aria-hidden="true" />}
        </button>
      ) : null}
    </>
  );
}

function GridView(props: FileViewsProps) {
  const { files, selected, narrow, onToggle, onPreview, onContextMenu } = props;
  return (
    <div className={GRID_COLUMNS} data-file-view="grid">
      {files.map((file) => (
        <div
          key={file.id}
          data-file-card={file.id}
          onClick={() => onToggle(file)}
          onContextMenu={(event) => onContextMenu(event, file)}
          className={cn(
            "group relative cursor-pointer rounded-2xl border-2 bg-[var(--background-surface)] p-2",
            selected.has(file.id) ? "border-[var(--primary)]" : "border-[var(--border-ui)]",
          )}
        >
          <div className="absolute left-3 top-3 z-10">
            <Toggle checked={selected.has(file.id)} onChange={() => onToggle(file)} name={file.file_name} />
          </div>
          <div className="absolute right-3 top-3 z-10 hidden gap-1 group-hover:flex">
            <RowActions {...props} file={file} showPreview={narrow} />
          </div>
          <div className="relative flex aspect-square items-center justify-center overflow-hidden rounded-xl bg-[var(--surface-container)]">
            <Thumbnail file={file} className="h-full w-full object-cover" iconClassName="h-10 w-10" />
            {!narrow ? (
              <button
                type="button"
                title="Preview file"
                aria-label="Preview file"
                onClick={(event) => {
                  event.stopPropagation();
                  onPreview(file);
                }}
                className={cn("absolute bottom-2 right-2 hidden group-hover:flex", ROUND_ACTION)}
              >
                <Eye className="h-3.5 w-3.5" aria-hidden="true" />
              </button>
            ) : null}
          </div>
          <p className="mt-2 truncate text-[0.78rem] font-bold text-[var(--text-primary)]" data-file-name="">{file.file_name}</p>
          <p className="text-[0.68rem] text-[var(--text-tertiary)]" data-file-size="">{formatFileSize(file.file_size)}</p>
        </div>
      ))}
    </div>
  );
}

function ListView(props: FileViewsProps) {
  const { files, selected, language, onToggle, onContextMenu } = props;
  return (
    <div className="flex flex-col gap-1.5" data-file-view="list">
      {files.map((file) => (
        <div
          key={file.id}
          data-file-row={file.id}
          onClick={() => onToggle(file)}
          onContextMenu={(event) => onContextMenu(event, file)}
          className={cn(
            "flex cursor-pointer items-center gap-3 rounded-2xl border px-3 py-2",
            selected.has(file.id) ? "border-[var(--primary)] bg-[var(--state-layer-primary)]" : "border-[var(--border-ui)] bg-[var(--background-surface)]",
          )}
        >
          <Toggle checked={selected.has(file.id)} onChange={() => onToggle(file)} name={file.file_name} />
          <span className="flex h-12 w-12 shrink-0 items-center justify-center overflow-hidden rounded-xl bg-[var(--surface-container)]">
            <Thumbnail file={file} className="h-full w-full object-cover" iconClassName="h-5 w-5" />
          </span>
          <span className="min-w-0 flex-1 truncate text-[0.82rem] font-bold text-[var(--text-primary)]" data-file-name="">{file.file_name}</span>
          <span className="rounded-full bg-[var(--surface-container)] px-2 py-0.5 text-[0.68rem] font-bold text-[var(--text-secondary)]" data-file-size="">
            {formatFileSize(file.file_size)}
          </span>
          <span className="hidden w-28 text-[0.72rem] text-[var(--text-tertiary)] sm:block">{listDate(file.created_at, language)}</span>
          <span className="flex gap-1">
            <RowActions {...props} file={file} showPreview />
          </span>
        </div>
      ))}
    </div>
  );
}
