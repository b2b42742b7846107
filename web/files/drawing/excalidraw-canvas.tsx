"use client";

// The drawing canvas itself. This module is imported only when the drawing
// board opens, so the canvas and its style sheet stay out of every other
// page's bundle.
import "@excalidraw/excalidraw/index.css";
import { Excalidraw, exportToBlob } from "@excalidraw/excalidraw";
import type { ExcalidrawImperativeAPI } from "@excalidraw/excalidraw/types";

export type CanvasApi = ExcalidrawImperativeAPI;

const INITIAL_STATE = {
  appState: { viewBackgroundColor: "#121212", currentItemStrokeColor: "#ffffff" },
};

/** The dark canvas; `onReady` receives its handle once it is mounted. */
export function DrawingCanvas({ onReady }: { onReady: (api: CanvasApi) => void }) {
  return <Excalidraw theme="dark" detectScroll initialData={INITIAL_STATE} excalidrawAPI={onReady} />;
}

/** The whole scene (elements, view settings, embedded images) as a PNG picture in dark mode. */
export function exportDrawing(api: CanvasApi): Promise<Blob> {
  return exportToBlob({
    elements: api.getSceneElements(),
    appState: { ...api.getAppState(), exportWithDarkMode: true },
    files: api.getFiles(),
    mimeType: "image/png",
  });
}
