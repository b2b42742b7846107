"use client";

import { CloudUpload, Eraser, ImageIcon, Loader2, Pencil, Undo2, X } from "lucide-react";
import { useCallback, useEffect, useId, useLayoutEffect, useRef, useState, type ChangeEvent, type MutableRefObject, type PointerEvent as ReactPointerEvent, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { createCharacterImageSignedUrl, type FileRow } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import {
  DEFAULT_BRUSH_COLOR,
  DEFAULT_BRUSH_SIZE,
  MAX_BRUSH_SIZE,
  MIN_BRUSH_SIZE,
  canvasSizeFor,
  clampBrushSize,
  currentImageSource,
  drawingFileName,
  fitImage,
  galleryEntries,
  popUndo,
  pushUndo,
  startUndo,
  strokeStyle,
  toCanvasPoint,
  type DrawTool,
  type MediaPickerTab,
} from "./media-picker-model";

export interface MediaPickerDialogProps {
  isOpen: boolean;
  onClose: () => void;
  /** Receives the storage object path of the chosen library file. */
  onSelect: (path: string) => void;
  /** @default "Select Image" */
  title?: string;
  /** Storage path or absolute address of the image being replaced, offered for drawing over. */
  initialImagePath?: string | null;
}

type Translate = (key: string) => string;

/**
 * The one dialog through which the workspace chooses an image: from the
 * project's library, uploaded from the computer, or drawn. Whatever the way,
 * the caller receives the object path of a library file.
 *
 * Everything the dialog holds (search text, tab, canvas, the memory of the
 * current image already drawn) lives in a body that exists only while the
 * dialog is open, so every opening starts fresh.
 */
export function MediaPickerDialog({ isOpen, onClose, onSelect, title = "Select Image", initialImagePath = null }: MediaPickerDialogProps) {
  // The dialog is drawn into the document body: page frames animate with
  // transforms, which would otherwise pin a fixed overlay to the frame.
  const [mounted, setMounted] = useState(false);
  useEffect(() => setMounted(true), []);
  if (!isOpen || !mounted) return null;
  return createPortal(<MediaPickerBody onClose={onClose} onSelect={onSelect} title={title} initialImagePath={initialImagePath || null} />, document.body);
}

interface BodyProps {
  onClose: () => void;
  onSelect: (path: string) => void;
  title: string;
  initialImagePath: string | null;
}

function MediaPickerBody({ onClose, onSelect, title, initialImagePath }: BodyProps) {
  const { t } = useLanguage();
  const { files, uploadFileRecord } = useDashboardWorkspace();
  const [search, setSearch] = useState("");
  const [tab, setTab] = useState<MediaPickerTab>("gallery");
  const [uploading, setUploading] = useState(false);
  const fileInputRef = useRef<HTMLInputElement | null>(null);
  // The current image is drawn onto the canvas once per opening.
  const drawnPathRef = useRef<string | null>(null);
  const titleId = useId();

  const callbacks = useRef({ onClose, onSelect });
  callbacks.current = { onClose, onSelect };
  const openRef = useRef(true);
  useEffect(() => {
    openRef.current = true;
    return () => {
      openRef.current = false;
    };
  }, []);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") callbacks.current.onClose();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);

  const upload = useCallback(
    async (file: File) => {
      setUploading(true);
      try {
        const row = await uploadFileRecord(file);
        // A dialog closed while the upload ran was dismissed by the user:
        // the file stays in the library, but nothing is chosen.
        if (!openRef.current) return;
        callbacks.current.onSelect(row.file_path);
        callbacks.current.onClose();
      } catch (error) {
        console.error("Failed to upload file", error);
      } finally {
        if (openRef.current) setUploading(false);
        if (fileInputRef.current) fileInputRef.current.value = "";
      }
    },
    [uploadFileRecord],
  );

  const onFileChosen = (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    if (!file) return;
    // The chooser can be switched to "all files"; what is chosen here is
    // shown as a picture and listed in the gallery, so it must be one.
    if (!file.type.startsWith("image/")) {
      console.error("Failed to upload file", new Error(`"${file.name}" is not an image.`));
      event.target.value = "";
      return;
    }
    void upload(file);
  };

  // A press that starts inside the dialog and ends on the backdrop (a brush
  // stroke dragged past the edge) must not close it and lose the drawing.
  const pressedOnBackdrop = useRef(false);

  return (
    <div
      data-media-picker=""
      className="fixed inset-0 z-[200] flex items-center justify-center bg-black/40 p-4 backdrop-blur-sm"
      onPointerDown={(event) => {
        pressedOnBackdrop.current = event.target === event.currentTarget;
      }}
      onClick={(event) => {
        if (event.target === event.currentTarget && pressedOnBackdrop.current) onClose();
        pressedOnBackdrop.current = false;
      }}
    >
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        className="flex max-h-[calc(100vh-2rem)] w-full max-w-[1024px] flex-col overflow-hidden rounded-[24px] border border-[var(--border-ui)] bg-[var(--background-surface)] text-[var(--text-primary)] shadow-2xl"
      >
        <header className="flex items-start justify-between gap-4 border-b border-[var(--border-ui)] px-6 py-4">
          <div className="min-w-0">
            <h2 id={titleId} className="truncate text-lg font-black">
              {title}
            </h2>
            <p className="text-[0.82rem] text-[var(--text-tertiary)]">{t("media.picker.subtitle")}</p>
          </div>
          <button
            type="button"
            aria-label={t("common.close")}
            title={t("common.close")}
            onClick={onClose}
            className="inline-flex h-9 w-9 shrink-0 items-center justify-center rounded-full text-[var(--text-secondary)] transition hover:bg-[var(--surface-state-hover)] [&_svg]:h-[17px] [&_svg]:w-[17px]"
          >
            <X />
          </button>
        </header>

        <div className="flex flex-wrap items-center gap-2 border-b border-[var(--border-ui)] px-6 py-3">
          <div role="tablist" className="flex items-center gap-1">
            {(["gallery", "upload", "draw"] as const).map((option) => (
              <button
                key={option}
                type="button"
                role="tab"
                aria-selected={tab === option}
                data-media-tab={option}
                onClick={() => setTab(option)}
                className={cn(
                  "h-8 rounded-full px-4 text-[0.78rem] font-extrabold transition",
                  tab === option ? "bg-[var(--primary)] text-white" : "text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]",
                )}
              >
                {t(`media.picker.tab.${option}`)}
              </button>
            ))}
          </div>
          {initialImagePath ? (
            <button
              type="button"
              onClick={() => setTab("draw")}
              className="inline-flex h-8 items-center gap-1.5 rounded-full border border-[var(--border-ui)] px-3 text-[0.74rem] font-bold text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)] [&_svg]:h-3.5 [&_svg]:w-3.5"
            >
              <Pencil />
              {t("media.picker.draw.edit_current")}
            </button>
          ) : null}
          {tab === "gallery" ? (
            <input
              type="search"
              value={search}
              onChange={(event) => setSearch(event.target.value)}
              placeholder={t("media.picker.search")}
              aria-label={t("media.picker.search")}
              data-media-search=""
              className="ml-auto h-9 w-full rounded-full border border-[var(--border-ui)] bg-[var(--background-app)] px-4 text-[0.82rem] font-bold outline-none placeholder:text-[var(--text-tertiary)] focus:border-[var(--primary)]/60 sm:w-64"
            />
          ) : null}
        </div>

        <div className="min-h-[340px] flex-1 overflow-y-auto px-6 py-5" data-media-body={tab}>
          {tab === "gallery" ? (
            <Gallery
              files={files}
              search={search}
              t={t}
              onPick={(path) => {
                onSelect(path);
                onClose();
              }}
            />
          ) : tab === "upload" ? (
            <>
              <input ref={fileInputRef} type="file" accept="image/*" className="hidden" data-media-file-input="" onChange={onFileChosen} />
              <button
                type="button"
                disabled={uploading}
                onClick={() => fileInputRef.current?.click()}
                className="flex min-h-[300px] w-full flex-col items-center justify-center gap-3 rounded-[24px] border-2 border-dashed border-[var(--border-ui)] p-8 text-center transition hover:border-[var(--primary)]/60 hover:bg-[var(--state-layer-primary)] disabled:cursor-wait disabled:opacity-70"
              >
                {uploading ? (
                  <>
                    <Loader2 className="h-10 w-10 animate-spin text-[var(--primary)]" />
                    <span className="text-[0.9rem] font-bold">{t("media.picker.uploading")}</span>
                  </>
                ) : (
                  <>
                    <CloudUpload className="h-10 w-10 text-[var(--primary)]" />
                    <span className="text-[0.95rem] font-black">{t("media.picker.upload.title")}</span>
                    <span className="max-w-sm text-[0.82rem] text-[var(--text-tertiary)]">{t("media.picker.upload.desc")}</span>
                  </>
                )}
              </button>
            </>
          ) : (
            <DrawPanel initialImagePath={initialImagePath} drawnPathRef={drawnPathRef} uploading={uploading} onSave={(file) => void upload(file)} t={t} />
          )}
        </div>
      </div>
    </div>
  );
}

function Gallery({ files, search, onPick, t }: { files: FileRow[]; search: string; onPick: (path: string) => void; t: Translate }) {
  const entries = galleryEntries(files, search);
  if (entries.length === 0) {
    return (
      <div className="flex min-h-[300px] flex-col items-center justify-center gap-3 text-center text-[var(--text-tertiary)]" data-media-empty="">
        <ImageIcon className="h-10 w-10" />
        <p className="text-[0.9rem] font-bold">{search ? t("media.picker.empty.search") : t("media.picker.empty.gallery")}</p>
      </div>
    );
  }
  return (
    <div className="grid grid-cols-2 gap-4 sm:grid-cols-3 md:grid-cols-4">
      {entries.map((file) => (
        <button
          key={file.id}
          type="button"
          data-gallery-entry={file.file_path}
          title={file.file_name}
          onClick={() => onPick(file.file_path)}
          className="group flex min-w-0 flex-col gap-2 text-left"
        >
          <Thumbnail path={file.file_path} />
          <span className="w-full truncate text-[0.78rem] font-bold text-[var(--text-secondary)] group-hover:text-[var(--text-primary)]">{file.file_name}</span>
        </button>
      ))}
    </div>
  );
}

/** A square picture of a library file, through a signed address. */
function Thumbnail({ path }: { path: string }) {
  const [state, setState] = useState<{ path: string; address: string | null } | null>(null);
  const [broken, setBroken] = useState(false);
  useEffect(() => {
    let alive = true;
    setBroken(false);
    createCharacterImageSignedUrl(path).then(
      (address) => alive && setState({ path, address }),
      () => alive && setState({ path, address: null }),
    );
    return () => {
      alive = false;
    };
  }, [path]);
  const pending = !state || state.path !== path;
  return (
    <span className="relative flex aspect-square w-full items-center justify-center overflow-hidden rounded-2xl border border-[var(--border-ui)] bg-[var(--surface-container)] transition group-hover:border-[var(--primary)]/60 group-hover:shadow-md">
      {pending ? (
        <Loader2 className="h-6 w-6 animate-spin text-[var(--text-tertiary)]" />
      ) : state.address && !broken ? (
        // A plain image: signed, expiring addresses of private objects cannot go through an image optimiser.
        <img src={state.address} alt="" className="h-full w-full object-cover" onError={() => setBroken(true)} />
      ) : (
        <ImageIcon className="h-8 w-8 text-[var(--text-tertiary)]" />
      )}
    </span>
  );
}

interface DrawPanelProps {
  initialImagePath: string | null;
  drawnPathRef: MutableRefObject<string | null>;
  uploading: boolean;
  onSave: (file: File) => void;
  t: Translate;
}

function paintWhite(context: CanvasRenderingContext2D, canvas: HTMLCanvasElement) {
  context.clearRect(0, 0, canvas.width, canvas.height);
  context.fillStyle = "#ffffff";
  context.fillRect(0, 0, canvas.width, canvas.height);
}

function snapshotOf(canvas: HTMLCanvasElement): string {
  try {
    return canvas.toDataURL("image/png");
  } catch {
    // Only a canvas tainted by a foreign picture refuses; it has nothing to keep.
    return "";
  }
}

/**
 * The drawing canvas. It exists only while the draw tab is shown: leaving
 * the tab discards the drawing, entering it prepares a new one.
 */
function DrawPanel({ initialImagePath, drawnPathRef, uploading, onSave, t }: DrawPanelProps) {
  const containerRef = useRef<HTMLDivElement | null>(null);
  const canvasRef = useRef<HTMLCanvasElement | null>(null);
  const [tool, setTool] = useState<DrawTool>("brush");
  const [color, setColor] = useState(DEFAULT_BRUSH_COLOR);
  const [size, setSize] = useState(DEFAULT_BRUSH_SIZE);
  const undoRef = useRef<string[]>([]);
  const drawingRef = useRef(false);
  const lastPointRef = useRef<{ x: number; y: number } | null>(null);
  // Restoring a snapshot decodes a picture; only the latest request may paint.
  const restoreToken = useRef(0);

  const context = () => canvasRef.current?.getContext("2d") ?? null;

  useLayoutEffect(() => {
    const canvas = canvasRef.current;
    const container = containerRef.current;
    const ctx = canvas?.getContext("2d");
    if (!canvas || !container || !ctx) return;
    const { width, height } = canvasSizeFor(container.clientWidth);
    canvas.width = width;
    canvas.height = height;
    paintWhite(ctx, canvas);
    undoRef.current = startUndo(snapshotOf(canvas));

    const path = initialImagePath;
    if (!path || path === drawnPathRef.current) return;
    let cancelled = false;
    const source = currentImageSource(path);
    const addressPromise = source.kind === "direct" ? Promise.resolve<string | null>(source.address) : createCharacterImageSignedUrl(source.path).catch(() => null);
    void addressPromise.then((address) => {
      if (cancelled || !address) return;
      const image = new Image();
      // Without this a picture from another origin would taint the canvas
      // and the drawing could not be saved.
      if (!address.startsWith("data:")) image.crossOrigin = "anonymous";
      image.onload = () => {
        // Strokes made while the picture was loading are the user's work;
        // they are not painted over.
        if (cancelled || drawingRef.current || undoRef.current.length > 1) return;
        paintWhite(ctx, canvas);
        const place = fitImage(canvas, { width: image.naturalWidth, height: image.naturalHeight });
        ctx.drawImage(image, place.x, place.y, place.width, place.height);
        undoRef.current = startUndo(snapshotOf(canvas));
        drawnPathRef.current = path;
      };
      image.src = address;
    });
    return () => {
      cancelled = true;
    };
    // Prepared once per entry into the tab, with the image given then.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const pointFor = (event: ReactPointerEvent<HTMLCanvasElement>) => {
    const canvas = event.currentTarget;
    return toCanvasPoint(event.clientX, event.clientY, canvas.getBoundingClientRect(), canvas);
  };

  const onPointerDown = (event: ReactPointerEvent<HTMLCanvasElement>) => {
    if (event.pointerType === "mouse" && event.button !== 0) return;
    const ctx = context();
    if (!ctx) return;
    event.preventDefault();
    const point = pointFor(event);
    const style = strokeStyle(tool, color, size);
    drawingRef.current = true;
    lastPointRef.current = point;
    ctx.lineCap = "round";
    ctx.lineJoin = "round";
    ctx.lineWidth = style.lineWidth;
    ctx.strokeStyle = style.color;
    ctx.beginPath();
    ctx.moveTo(point.x, point.y);
    ctx.lineTo(point.x, point.y);
    ctx.stroke();
  };

  const onPointerMove = (event: ReactPointerEvent<HTMLCanvasElement>) => {
    if (!drawingRef.current) return;
    const ctx = context();
    const last = lastPointRef.current;
    if (!ctx || !last) return;
    const point = pointFor(event);
    ctx.beginPath();
    ctx.moveTo(last.x, last.y);
    ctx.lineTo(point.x, point.y);
    ctx.stroke();
    lastPointRef.current = point;
  };

  const endStroke = () => {
    if (!drawingRef.current) return;
    drawingRef.current = false;
    lastPointRef.current = null;
    const canvas = canvasRef.current;
    if (canvas) undoRef.current = pushUndo(undoRef.current, snapshotOf(canvas));
  };

  const undo = () => {
    const { list, restore } = popUndo(undoRef.current);
    undoRef.current = list;
    if (restore === null) return;
    const token = ++restoreToken.current;
    const image = new Image();
    image.onload = () => {
      const canvas = canvasRef.current;
      const ctx = context();
      if (token !== restoreToken.current || !canvas || !ctx) return;
      ctx.clearRect(0, 0, canvas.width, canvas.height);
      ctx.drawImage(image, 0, 0, canvas.width, canvas.height);
    };
    image.src = restore;
  };

  const clear = () => {
    const canvas = canvasRef.current;
    const ctx = context();
    if (!canvas || !ctx) return;
    restoreToken.current += 1;
    paintWhite(ctx, canvas);
    undoRef.current = startUndo(snapshotOf(canvas));
  };

  const save = () => {
    const canvas = canvasRef.current;
    if (!canvas || uploading) return;
    try {
      canvas.toBlob((blob) => {
        // An encoding that yields nothing saves nothing.
        if (!blob || blob.size === 0) return;
        onSave(new File([blob], drawingFileName(Date.now()), { type: "image/png" }));
      }, "image/png");
    } catch (error) {
      console.error("Failed to upload file", error);
    }
  };

  const toolButton = (option: DrawTool, icon: ReactNode, label: string) => (
    <button
      type="button"
      aria-pressed={tool === option}
      data-draw-tool={option}
      onClick={() => setTool(option)}
      className={cn(
        "inline-flex h-8 items-center gap-1.5 rounded-full px-3 text-[0.76rem] font-bold transition [&_svg]:h-3.5 [&_svg]:w-3.5",
        tool === option ? "bg-[var(--primary)] text-white" : "border border-[var(--border-ui)] text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]",
      )}
    >
      {icon}
      {label}
    </button>
  );

  const plainButton = "inline-flex h-8 items-center gap-1.5 rounded-full border border-[var(--border-ui)] px-3 text-[0.76rem] font-bold text-[var(--text-secondary)] transition hover:bg-[var(--surface-state-hover)] [&_svg]:h-3.5 [&_svg]:w-3.5";

  return (
    <div className="flex flex-col gap-3">
      {initialImagePath ? <p className="text-[0.78rem] text-[var(--text-tertiary)]">{t("media.picker.draw.continue_hint")}</p> : null}
      <div className="flex flex-wrap items-center gap-2">
        {toolButton("brush", <Pencil />, t("media.picker.draw.brush"))}
        {toolButton("eraser", <Eraser />, t("media.picker.draw.eraser"))}
        <input
          type="color"
          value={color}
          onChange={(event) => setColor(event.target.value)}
          aria-label="Color"
          className="h-8 w-10 cursor-pointer rounded-lg border border-[var(--border-ui)] bg-transparent p-0.5"
        />
        <label className="flex items-center gap-2 text-[0.76rem] font-bold text-[var(--text-secondary)]">
          {t("media.picker.draw.size")}
          <input
            type="range"
            min={MIN_BRUSH_SIZE}
            max={MAX_BRUSH_SIZE}
            value={size}
            onChange={(event) => setSize(clampBrushSize(Number(event.target.value)))}
            className="w-28 accent-[var(--primary)]"
          />
        </label>
        <span className="ml-auto flex flex-wrap items-center gap-2">
          <button type="button" onClick={undo} className={plainButton}>
            <Undo2 />
            {t("media.picker.draw.undo")}
          </button>
          <button type="button" onClick={clear} className={plainButton}>
            {t("media.picker.draw.clear")}
          </button>
          <button
            type="button"
            onClick={save}
            disabled={uploading}
            data-draw-save=""
            className="inline-flex h-8 items-center gap-1.5 rounded-full bg-[var(--primary)] px-4 text-[0.76rem] font-extrabold text-white transition hover:opacity-90 disabled:cursor-wait disabled:opacity-60"
          >
            {uploading ? t("media.picker.uploading") : t("media.picker.draw.save")}
          </button>
        </span>
      </div>
      <div className="rounded-2xl bg-[#f8f8f6] p-3">
        <div ref={containerRef} className="w-full overflow-hidden rounded-xl shadow-sm">
          <canvas
            ref={canvasRef}
            data-media-canvas=""
            className="block cursor-crosshair touch-none"
            style={{ width: "100%", height: 480 }}
            onPointerDown={onPointerDown}
            onPointerMove={onPointerMove}
            onPointerUp={endStroke}
            onPointerLeave={endStroke}
            onPointerCancel={endStroke}
          />
        </div>
      </div>
    </div>
  );
}
