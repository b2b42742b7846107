"use client";

import { Loader2, Save, X } from "lucide-react";
import { type ComponentType, useEffect, useRef, useState } from "react";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { drawingFileName } from "../file-model";
import type { CanvasApi } from "./excalidraw-canvas";

type CanvasModule = typeof import("./excalidraw-canvas");

/**
 * Where the canvas loads its fonts from: the copy in our own export (see
 * tools/export-web.sh). Without it the canvas asks a public CDN, which the
 * desktop host must never need, offline or not.
 */
export const CANVAS_ASSET_FOLDER = "/excalidraw/";

function useCanvasModule(): CanvasModule | null {
  const [loaded, setLoaded] = useState<CanvasModule | null>(null);
  useEffect(() => {
    let live = true;
    (window as unknown as { EXCALIDRAW_ASSET_PATH?: string }).EXCALIDRAW_ASSET_PATH = `${window.location.origin}${CANVAS_ASSET_FOLDER}`;
    import("./excalidraw-canvas")
      .then((module) => {
        if (live) setLoaded(module);
      })
      .catch((error) => console.error("Failed to load the drawing tool:", error));
    return () => {
      live = false;
    };
  }, []);
  return loaded;
}

export interface DrawingBoardProps {
  /** Uploads the picture as a library file; resolves true when it was stored. */
  onSave: (file: File) => Promise<boolean>;
  onClose: () => void;
}

/**
 * The full-screen drawing board. Saving exports the scene as a PNG file named
 * drawing-<ms>.png and uploads it; the board closes once the upload stored
 * it. A failed export or upload keeps the board and the drawing open, so a
 * sketch is never lost to a network hiccup.
 */
export function DrawingBoard({ onSave, onClose }: DrawingBoardProps) {
  const { t } = useLanguage();
  const canvas = useCanvasModule();
  const api = useRef<CanvasApi | null>(null);
  const [ready, setReady] = useState(false);
  const [saving, setSaving] = useState(false);

  const save = async () => {
    if (!canvas || !api.current || saving) return;
    setSaving(true);
    try {
      let picture: Blob;
      try {
        picture = await canvas.exportDrawing(api.current);
      } catch (error) {
        console.error("Failed to save drawing:", error);
        return;
      }
      const file = new File([picture], drawingFileName(Date.now()), { type: "image/png" });
      if (await onSave(file)) onClose();
    } finally {
      setSaving(false);
    }
  };

  const Canvas: ComponentType<{ onReady: (api: CanvasApi) => void }> | null = canvas?.DrawingCanvas ?? null;
  return (
    <div data-drawing-board="" className="fixed inset-0 z-[1400] flex flex-col" style={{ background: "#121212" }}>
      <div className="flex h-14 shrink-0 items-center justify-between px-4" style={{ background: "#181818", borderBottom: "1px solid #2a2a2a" }}>
        <h2 className="text-[0.95rem] font-bold text-white">{t("files.draw.title")}</h2>
        <div className="flex items-center gap-2">
          <button
            type="button"
            data-drawing-save=""
            onClick={() => void save()}
            disabled={saving || !ready}
            className="inline-flex h-9 items-center gap-1.5 rounded-full bg-[var(--primary)] px-4 text-[0.8rem] font-bold text-white disabled:opacity-50"
          >
            {saving ? <Loader2 className="h-4 w-4 animate-spin" aria-hidden="true" /> : <Save className="h-4 w-4" aria-hidden="true" />}
            {saving ? t("files.draw.saving") : t("files.draw.save")}
          </button>
          <button type="button" aria-label="Close" onClick={onClose} className="flex h-9 w-9 items-center justify-center rounded-full text-white hover:bg-white/10">
            <X className="h-5 w-5" aria-hidden="true" />
          </button>
        </div>
      </div>
      <div className="relative min-h-0 flex-1">
        {Canvas ? (
          <Canvas
            onReady={(handle) => {
              api.current = handle;
              setReady(true);
            }}
          />
        ) : null}
        {!ready ? <p className="absolute inset-0 flex items-center justify-center text-white">Loading drawing tool...</p> : null}
      </div>
    </div>
  );
}
