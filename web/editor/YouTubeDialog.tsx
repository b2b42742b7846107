"use client";

import { useEffect, useId, useRef, useState } from "react";
import { createPortal } from "react-dom";
import { cn } from "@/web/foundation/ui/cn";

export interface YouTubeDialogProps {
  isOpen: boolean;
  onClose: () => void;
  /**
   * Receives the address. Returning false refuses it: the dialog then stays
   * open with the address kept and says why, instead of closing as if a
   * video had been inserted.
   */
  onSubmit: (url: string) => boolean | void;
}

/** Shown when the address given is not one of the video service's. */
export const NOT_A_VIDEO_MESSAGE = "That address is not a YouTube video. Paste the address of a video page.";

/** The modal that asks for the address of a video to embed. */
export function YouTubeDialog({ isOpen, onClose, onSubmit }: YouTubeDialogProps) {
  const [url, setUrl] = useState("");
  const [refused, setRefused] = useState(false);
  const inputRef = useRef<HTMLInputElement>(null);
  const titleId = useId();
  const errorId = useId();

  useEffect(() => {
    if (!isOpen) return;
    setRefused(false);
    inputRef.current?.focus();
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") {
        event.preventDefault();
        onClose();
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [isOpen, onClose]);

  if (!isOpen || typeof document === "undefined") return null;

  const submit = () => {
    const address = url.trim();
    if (!address) return;
    if (onSubmit(address) === false) {
      setRefused(true);
      inputRef.current?.focus();
      return;
    }
    setUrl("");
    setRefused(false);
    onClose();
  };

  return createPortal(
    <div className="fixed inset-0 z-[100] flex items-center justify-center p-4" data-youtube-dialog="">
      <div className="absolute inset-0 bg-black/50 backdrop-blur-sm" aria-hidden="true" />
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        className="relative w-full max-w-md rounded-2xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-6 shadow-2xl"
      >
        <h2 id={titleId} className="text-lg font-bold text-[var(--text-primary)]">
          Insert YouTube Video
        </h2>
        <p className="mt-1 text-sm text-[var(--text-secondary)]">Paste the URL of the YouTube video you want to embed.</p>
        <input
          ref={inputRef}
          type="url"
          value={url}
          placeholder="https://www.youtube.com/watch?v=..."
          aria-label="YouTube URL"
          aria-invalid={refused || undefined}
          aria-describedby={refused ? errorId : undefined}
          onChange={(event) => {
            setUrl(event.target.value);
            setRefused(false);
          }}
          onKeyDown={(event) => {
            if (event.key === "Enter") {
              event.preventDefault();
              submit();
            }
          }}
          className={cn(
            "mt-4 w-full rounded-lg border bg-[var(--background-app)] px-3 py-2 text-sm text-[var(--text-primary)] outline-none focus:ring-2 focus:ring-[var(--primary)]",
            refused ? "border-red-500" : "border-[var(--border-ui)]",
          )}
        />
        {refused ? (
          <p id={errorId} role="alert" className="mt-2 text-xs text-red-500">
            {NOT_A_VIDEO_MESSAGE}
          </p>
        ) : null}
        <div className="mt-6 flex justify-end gap-2">
          <button type="button" onClick={onClose} className="rounded-lg px-4 py-2 text-sm font-medium text-[var(--text-secondary)] hover:bg-[var(--surface-state-hover)]">
            Cancel
          </button>
          <button
            type="button"
            onClick={submit}
            disabled={!url.trim()}
            className="rounded-lg bg-[var(--primary)] px-4 py-2 text-sm font-semibold text-white disabled:cursor-not-allowed disabled:opacity-50"
          >
            Insert
          </button>
        </div>
      </div>
    </div>,
    document.body,
  );
}
