// The rules of the media picker that do not need a browser: which library
// files the gallery lists, how big the drawing canvas is, how strokes look,
// how the undo list behaves and where a current image comes from. The dialog
// component only wires these to the DOM.

/** The part of a `files` row the gallery reads. */
export interface GalleryFile {
  file_name: string;
  file_path: string;
  mime_type: string | null;
}

export type MediaPickerTab = "gallery" | "upload" | "draw";
export type DrawTool = "brush" | "eraser";

export const DEFAULT_BRUSH_COLOR = "#111111";
export const ERASER_COLOR = "#ffffff";
export const DEFAULT_BRUSH_SIZE = 4;
export const MIN_BRUSH_SIZE = 2;
export const MAX_BRUSH_SIZE = 24;
/** The eraser paints wider than the brush so that a few passes clear an area. */
export const ERASER_WIDTH_FACTOR = 2.2;
export const MIN_CANVAS_WIDTH = 720;
export const CANVAS_HEIGHT = 480;

/**
 * The library's images whose name contains the search text, both compared
 * in lower case, in the order given (the workspace lists newest first).
 * Files without an image type are never offered: the caller shows the
 * result as a picture.
 */
export function galleryEntries<T extends GalleryFile>(files: readonly T[], search: string): T[] {
  const needle = search.toLowerCase();
  return files.filter((file) => typeof file.mime_type === "string" && file.mime_type.startsWith("image/") && (file.file_name ?? "").toLowerCase().includes(needle));
}

/**
 * The canvas keeps at least 720 pixels of drawing width, however narrow the
 * dialog is; a narrower container shows it squeezed rather than cropping
 * what was drawn. A width that cannot be measured counts as narrow.
 */
export function canvasSizeFor(containerWidth: number): { width: number; height: number } {
  const whole = Number.isFinite(containerWidth) ? Math.floor(containerWidth) : 0;
  return { width: Math.max(MIN_CANVAS_WIDTH, whole), height: CANVAS_HEIGHT };
}

/** A size from the slider (or anything else) brought into the allowed range. */
export function clampBrushSize(size: number): number {
  if (!Number.isFinite(size)) return DEFAULT_BRUSH_SIZE;
  return Math.min(MAX_BRUSH_SIZE, Math.max(MIN_BRUSH_SIZE, Math.round(size)));
}

/** Line width and colour of a stroke; the eraser paints white, not transparency, so a saved PNG has no holes. */
export function strokeStyle(tool: DrawTool, color: string, size: number): { lineWidth: number; color: string } {
  const width = clampBrushSize(size);
  return tool === "eraser" ? { lineWidth: width * ERASER_WIDTH_FACTOR, color: ERASER_COLOR } : { lineWidth: width, color };
}

/** A point of the pointer in canvas pixels, given where and how large the canvas is shown. */
export function toCanvasPoint(
  clientX: number,
  clientY: number,
  shown: { left: number; top: number; width: number; height: number },
  canvas: { width: number; height: number },
): { x: number; y: number } {
  const scaleX = shown.width > 0 ? canvas.width / shown.width : 1;
  const scaleY = shown.height > 0 ? canvas.height / shown.height : 1;
  return { x: (clientX - shown.left) * scaleX, y: (clientY - shown.top) * scaleY };
}

/** Where an image of the given size is drawn so that it fits the canvas whole, centred. */
export function fitImage(canvas: { width: number; height: number }, image: { width: number; height: number }): { x: number; y: number; width: number; height: number } {
  if (!(image.width > 0) || !(image.height > 0)) return { x: 0, y: 0, width: 0, height: 0 };
  const scale = Math.min(canvas.width / image.width, canvas.height / image.height);
  const width = image.width * scale;
  const height = image.height * scale;
  return { x: (canvas.width - width) / 2, y: (canvas.height - height) / 2, width, height };
}

/**
 * How the current image is reached: an absolute web address or an inline
 * picture is used as it is; anything else is an object path of the private
 * bucket and needs a signed address first.
 */
export function currentImageSource(path: string): { kind: "direct"; address: string } | { kind: "storage"; path: string } {
  if (path.startsWith("http") || path.startsWith("data:")) return { kind: "direct", address: path };
  return { kind: "storage", path };
}

/** The name a saved drawing is uploaded under. */
export function drawingFileName(nowMs: number): string {
  return `drawing-${nowMs}.png`;
}

// The undo list: canvas snapshots, oldest first. Its first entry is the
// state the canvas was prepared with (blank, or the current image), which
// undo never removes.

/** A fresh list holding only the prepared state. */
export function startUndo(snapshot: string): string[] {
  return [snapshot];
}

/** The list after a finished stroke. */
export function pushUndo(list: readonly string[], snapshot: string): string[] {
  return [...list, snapshot];
}

/**
 * One step back: the list without its last snapshot and the snapshot the
 * canvas must show now, or the list unchanged and nothing to redraw when
 * only the prepared state is left.
 */
export function popUndo(list: readonly string[]): { list: string[]; restore: string | null } {
  if (list.length <= 1) return { list: [...list], restore: null };
  const next = list.slice(0, -1);
  return { list: next, restore: next[next.length - 1] };
}
