"use client";

import { Loader2, Trash2 } from "lucide-react";
import type { FileRow, ProjectRow } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import { PageButton } from "../page-kit";
import { useSignedAddress } from "./CoverTile";
import { DialogFrame, Field, FIELD_CLASS } from "./DialogFrame";
import { deleteConfirmed } from "./project-model";

export interface CreateDialogProps {
  open: boolean;
  name: string;
  genre: string;
  creating: boolean;
  onName: (value: string) => void;
  onGenre: (value: string) => void;
  onClose: () => void;
  onSubmit: () => void;
}

export function CreateProjectDialog({ open, name, genre, creating, onName, onGenre, onClose, onSubmit }: CreateDialogProps) {
  const { t } = useLanguage();
  return (
    <DialogFrame
      name="create"
      open={open}
      title={t("projects.dialog.title")}
      subtitle={t("projects.dialog.description")}
      closable={!creating}
      onClose={onClose}
      onSubmit={onSubmit}
      cancelLabel={t("projects.dialog.cancel")}
      submit={
        <PageButton type="submit" variant="primary" disabled={creating || !name.trim()} icon={creating ? <Loader2 className="animate-spin" aria-hidden="true" /> : undefined}>
          {t("projects.dialog.submit")}
        </PageButton>
      }
    >
      <Field label={t("projects.dialog.name")}>
        <input className={FIELD_CLASS} value={name} required autoFocus onChange={(event) => onName(event.target.value)} />
      </Field>
      <Field label={t("projects.dialog.genre")}>
        <input className={FIELD_CLASS} value={genre} onChange={(event) => onGenre(event.target.value)} />
      </Field>
    </DialogFrame>
  );
}

export interface DeleteDialogProps {
  project: ProjectRow | null;
  typed: string;
  deleting: boolean;
  onTyped: (value: string) => void;
  onClose: () => void;
  onSubmit: () => void;
}

export function DeleteProjectDialog({ project, typed, deleting, onTyped, onClose, onSubmit }: DeleteDialogProps) {
  const { t } = useLanguage();
  const title = project?.title ?? "";
  const confirmed = !!project && deleteConfirmed(typed, title);
  return (
    <DialogFrame
      name="delete"
      open={!!project}
      title={t("projects.delete.title")}
      titleClassName="text-red-600"
      subtitle="This action cannot be undone."
      closable={!deleting}
      onClose={onClose}
      onSubmit={() => {
        if (confirmed && !deleting) onSubmit();
      }}
      cancelLabel={t("projects.dialog.cancel")}
      submit={
        <PageButton
          type="submit"
          className="bg-red-600 text-white hover:bg-red-700"
          disabled={!confirmed || deleting}
          icon={deleting ? <Loader2 className="animate-spin" aria-hidden="true" /> : <Trash2 aria-hidden="true" />}
        >
          {t("projects.delete.confirm_button")}
        </PageButton>
      }
    >
      <p className="text-sm text-[var(--text-secondary)]">
        {t("projects.delete.warning")} <strong className="text-[var(--text-primary)]">{title}</strong>
      </p>
      <Field label={t("projects.delete.confirm_placeholder")}>
        <input className={FIELD_CLASS} value={typed} placeholder={title} autoFocus onChange={(event) => onTyped(event.target.value)} />
      </Field>
    </DialogFrame>
  );
}

function AssetPreview({ file, chosen, onChoose }: { file: FileRow; chosen: boolean; onChoose: () => void }) {
  const url = useSignedAddress(file.file_path);
  return (
    <button
      type="button"
      title={file.file_name}
      aria-label={file.file_name}
      aria-pressed={chosen}
      data-cover-asset={file.file_path}
      onClick={onChoose}
      className={cn(
        "aspect-square overflow-hidden rounded-xl border-2 bg-[var(--surface-container)]",
        chosen ? "border-[var(--primary)]" : "border-transparent hover:border-[var(--border-ui)]",
      )}
    >
      {url ? <img src={url} alt="" className="h-full w-full object-cover" /> : null}
    </button>
  );
}

export interface CoverDialogProps {
  open: boolean;
  value: string;
  images: FileRow[];
  onValue: (value: string) => void;
  onClose: () => void;
  onSubmit: () => void;
}

export function CoverDialog({ open, value, images, onValue, onClose, onSubmit }: CoverDialogProps) {
  const { t } = useLanguage();
  return (
    <DialogFrame
      name="cover"
      open={open}
      title={t("projects.cover.title")}
      subtitle={t("projects.cover.subtitle")}
      closable
      onClose={onClose}
      onSubmit={onSubmit}
      cancelLabel={t("projects.dialog.cancel")}
      submit={
        <PageButton type="submit" variant="primary">
          {t("projects.cover.save")}
        </PageButton>
      }
    >
      <Field label={t("projects.cover.placeholder")}>
        <input className={FIELD_CLASS} value={value} placeholder="https://example.com/cover.jpg" onChange={(event) => onValue(event.target.value)} />
      </Field>
      <div className="flex flex-col gap-2">
        <p className="text-[0.72rem] font-bold uppercase tracking-[0.1em] text-[var(--text-secondary)]">Or select from project assets</p>
        {images.length === 0 ? (
          <p className="text-sm text-[var(--text-tertiary)]">No images found in project assets.</p>
        ) : (
          <div className="grid max-h-[160px] grid-cols-4 gap-2 overflow-y-auto">
            {images.map((file) => (
              <AssetPreview key={file.id} file={file} chosen={value === file.file_path} onChoose={() => onValue(file.file_path)} />
            ))}
          </div>
        )}
      </div>
    </DialogFrame>
  );
}
