"use client";

import { FolderOpen, Image as ImageIcon, Loader2, PenLine, Plus, Upload } from "lucide-react";
import { type DragEvent, type MouseEvent as ReactMouseEvent, useCallback, useMemo, useRef, useState } from "react";
import { mayWrite, useConfirm, useWindowWidth } from "@/web/entry-kit";
import type { FileRow } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { LoadingState, PageHeader, PageShell, SaveStatusPill, type SaveState } from "@/web/workspace";
import { DrawingBoard } from "./drawing/DrawingBoard";
import { AddSheet, type ContextMenuState, FileContextMenu } from "./FileMenus";
import { FilePreview } from "./FilePreview";
import { FileToolbar, StatusRow } from "./FileToolbar";
import { FileViews } from "./FileViews";
import { type FileView, type KindFilter, kindCounts, selectAllAction, toggled, visibleFiles } from "./file-model";
import { useFileLibrary } from "./useFileLibrary";

const ACCEPT = "image/*,text/*,.txt";
/** From this width the header has its own Draw and Upload buttons. */
const WIDE = 768;

/**
 * The project's file library: the uploaded files as a gallery, grid or
 * list, filtered by kind and name, with previews, uploads, downloads,
 * deletion singly or in a selection, and the drawing board.
 */
export function FilesPage() {
  const workspace = useDashboardWorkspace();
  const { t, language } = useLanguage();
  const width = useWindowWidth();
  const wide = width >= WIDE;
  // Viewers see and download the files; adding and deleting is for those who write.
  const canWrite = mayWrite(workspace.activeRole, workspace.isPublicGuest);
  const { confirm, dialog } = useConfirm({ confirm: t("common.delete"), cancel: t("common.cancel") });
  const library = useFileLibrary({ upload: workspace.uploadFileRecord, remove: workspace.deleteFileRecord, confirm });

  const [search, setSearch] = useState("");
  const [filter, setFilter] = useState<KindFilter>("all");
  const [view, setView] = useState<FileView>("gallery");
  const [dragOver, setDragOver] = useState(false);
  const [preview, setPreview] = useState<FileRow | null>(null);
  const [menu, setMenu] = useState<ContextMenuState | null>(null);
  const [drawing, setDrawing] = useState(false);
  const [sheet, setSheet] = useState(false);
  const chooser = useRef<HTMLInputElement>(null);
  const camera = useRef<HTMLInputElement>(null);

  const files = workspace.files;
  const counts = useMemo(() => kindCounts(files), [files]);
  const visible = useMemo(() => visibleFiles(files, search, filter), [files, search, filter]);
  const selectAll = selectAllAction(library.selected, visible);

  const uploadFrom = async (input: HTMLInputElement | null, list: FileList | null) => {
    const chosen = list ? [...list] : [];
    try {
      await library.uploadFiles(chosen);
    } finally {
      // The chooser is reset so that choosing the same file again uploads it again.
      if (input) input.value = "";
    }
  };

  const onDrop = (event: DragEvent) => {
    event.preventDefault();
    setDragOver(false);
    if (canWrite) void library.uploadFiles([...event.dataTransfer.files]);
  };

  const openMenu = useCallback(
    (event: ReactMouseEvent, file: FileRow) => {
      event.preventDefault();
      setMenu((open) => (open ? null : { x: event.clientX, y: event.clientY, file }));
    },
    [],
  );
  const closeMenu = useCallback(() => setMenu(null), []);

  const pill: SaveState = library.uploading
    ? "saving"
    : library.error !== null || workspace.error !== null
      ? "error"
      : library.status !== null
        ? "saved"
        : "idle";

  const header = (
    <PageHeader
      icon={<ImageIcon aria-hidden="true" />}
      title={t("dashboard.nav.files")}
      meta={<span data-files-count="">{`${files.length} items`}</span>}
      actions={
          <div className="flex items-center gap-2">
            <SaveStatusPill state={pill} label={library.uploading ? { saving: `Uploading ${library.progress}%` } : undefined} />
            {!canWrite ? null : wide ? (
              <>
                <button
                  type="button"
                  onClick={() => setDrawing(true)}
                  disabled={library.uploading}
                  className="inline-flex h-8 items-center gap-1.5 rounded-full border border-[var(--border-ui)] px-3 text-[0.74rem] font-bold text-[var(--text-primary)] disabled:opacity-50"
                >
                  <PenLine className="h-3.5 w-3.5" aria-hidden="true" />
                  {t("files.draw")}
                </button>
                <button
                  type="button"
                  onClick={() => chooser.current?.click()}
                  disabled={library.uploading}
                  className="inline-flex h-8 items-center gap-1.5 rounded-full bg-[var(--primary)] px-4 text-[0.74rem] font-extrabold text-white disabled:opacity-60"
                >
                  {library.uploading ? <Loader2 className="h-3.5 w-3.5 animate-spin" aria-hidden="true" /> : <Upload className="h-3.5 w-3.5" aria-hidden="true" />}
                  {library.uploading ? t("files.uploading") : t("files.upload_single")}
                </button>
              </>
            ) : (
              <button
                type="button"
                aria-label="Add File"
                onClick={() => setSheet(true)}
                disabled={library.uploading || library.bulkDeleting}
                className="flex h-8 w-8 items-center justify-center rounded-full bg-[var(--primary)] text-white disabled:opacity-50"
              >
                <Plus className="h-4 w-4" aria-hidden="true" />
              </button>
            )}
          </div>
      }
    />
  );

  return (
    <PageShell header={header} padded={false}>
      <input
        ref={chooser}
        type="file"
        multiple
        accept={ACCEPT}
        data-files-chooser=""
        className="hidden"
        onChange={(event) => void uploadFrom(event.currentTarget, event.currentTarget.files)}
      />
      <input
        ref={camera}
        type="file"
        accept="image/*"
        capture="environment"
        className="hidden"
        onChange={(event) => void uploadFrom(event.currentTarget, event.currentTarget.files)}
      />
      <div
        data-files-drop=""
        className="relative h-full overflow-y-auto p-4 md:p-6"
        onDragOver={(event) => {
          event.preventDefault();
          if (canWrite) setDragOver(true);
        }}
        onDragLeave={(event) => {
          if (event.currentTarget === event.target) setDragOver(false);
        }}
        onDrop={onDrop}
      >
        {dragOver ? (
          <div className="pointer-events-none absolute inset-2 z-20 flex flex-col items-center justify-center rounded-3xl border-2 border-dashed border-[var(--primary)] bg-[var(--state-layer-primary)]">
            <p className="text-[1rem] font-black text-[var(--text-primary)]">{t("files.drop_here")}</p>
            <p className="text-[0.8rem] text-[var(--text-secondary)]">{t("files.drop_here_desc")}</p>
          </div>
        ) : null}
        <div className="flex flex-col gap-4">
          <FileToolbar
            search={search}
            onSearch={setSearch}
            visibleCount={visible.length}
            counts={counts}
            filter={filter}
            onFilter={setFilter}
            selectedCount={library.selected.size}
            view={view}
            onView={setView}
          />
          <StatusRow
            uploading={library.uploading}
            progress={library.progress}
            error={library.error}
            status={library.status}
            selectedCount={library.selected.size}
            selectAllLabel={selectAll.label}
            bulkDeleting={library.bulkDeleting}
            onClear={() => library.setSelected(new Set())}
            onSelectAll={() => library.setSelected(selectAll.next)}
            onDownload={() => void library.downloadSelected(files)}
            onDelete={canWrite ? () => void library.deleteSelected() : undefined}
          />
          {workspace.loading && files.length === 0 ? (
            <LoadingState title="Loading workspace" description="Syncing your project, chapters, and world data from Supabase." />
          ) : visible.length === 0 ? (
            <div data-files-empty="" className="flex flex-col items-center gap-2 rounded-3xl border-2 border-dashed border-[var(--border-ui)] p-10 text-center">
              <FolderOpen className="h-10 w-10 text-[var(--text-tertiary)]" aria-hidden="true" />
              <p className="text-[0.95rem] font-black text-[var(--text-primary)]">{t("files.empty_state.no_files")}</p>
              <p className="text-[0.8rem] text-[var(--text-tertiary)]">{search ? t("files.empty_state.adjust_search") : t("files.empty_state.upload_hint")}</p>
              {canWrite ? (
                <button type="button" onClick={() => chooser.current?.click()} className="mt-2 rounded-full bg-[var(--primary)] px-4 py-2 text-[0.78rem] font-bold text-white">
                  {t("files.empty_state.browse")}
                </button>
              ) : null}
            </div>
          ) : (
            <FileViews
              view={view}
              files={visible}
              selected={library.selected}
              deletingId={library.deletingId}
              language={language}
              narrow={!wide}
              onToggle={(file) => library.setSelected((current) => toggled(current, file.id))}
              onPreview={setPreview}
              onDownload={(file) => void library.download(file)}
              canDelete={canWrite}
              onDelete={(file) => void library.deleteOne(file)}
              onContextMenu={openMenu}
            />
          )}
        </div>
      </div>
      {!wide && canWrite ? (
        <button
          type="button"
          aria-label="Add File"
          onClick={() => setSheet(true)}
          className="fixed bottom-20 right-5 z-30 flex h-14 w-14 items-center justify-center rounded-full bg-[var(--primary)] text-white shadow-xl"
        >
          <Plus className="h-6 w-6" aria-hidden="true" />
        </button>
      ) : null}
      {menu ? (
        <FileContextMenu
          menu={menu}
          selected={library.selected.has(menu.file.id)}
          onClose={closeMenu}
          onPreview={() => setPreview(menu.file)}
          onDownload={() => void library.download(menu.file)}
          onToggle={() => library.setSelected((current) => toggled(current, menu.file.id))}
          onDelete={canWrite ? () => void library.deleteOne(menu.file) : undefined}
        />
      ) : null}
      {preview ? (
        <FilePreview
          file={preview}
          deleting={library.deletingId === preview.id}
          onClose={() => setPreview(null)}
          onDownload={() => void library.download(preview)}
          canDelete={canWrite}
          onDelete={() => {
            void library.deleteOne(preview).then((deleted) => {
              if (deleted) setPreview(null);
            });
          }}
        />
      ) : null}
      {sheet ? (
        <AddSheet onClose={() => setSheet(false)} onUpload={() => chooser.current?.click()} onCamera={() => camera.current?.click()} onDraw={() => setDrawing(true)} />
      ) : null}
      {drawing && canWrite ? <DrawingBoard onSave={(file) => library.uploadFiles([file])} onClose={() => setDrawing(false)} /> : null}
      {dialog}
    </PageShell>
  );
}
