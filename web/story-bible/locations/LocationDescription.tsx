"use client";

import { useRef } from "react";
import { LazyRichTextEditor, type MentionItem, type RichTextEditorHandle } from "@/web/editor";
import { createCharacterImageSignedUrl, type FileRow, type ProfileRow } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { PageSection } from "@/web/workspace";

export interface LocationDescriptionProps {
  locationId: string;
  value: string;
  onChange: (html: string) => void;
  readOnly: boolean;
  profile: ProfileRow | null;
  mentionItems: MentionItem[];
  /** Uploads a chosen picture into the project's files (the page shows the upload as a save). */
  upload: (file: File) => Promise<FileRow | null>;
}

/**
 * "Description & Notes" of a location: the one place where its text is
 * edited. The editor is co-edited on the location's row (collaboration id,
 * table and the writer shown to others are given here), and its changes
 * reach the page's draft like any field, so the page's save rhythm stores
 * them; pictures come from a file chooser, are uploaded into the project's
 * files and inserted with their signed address and storage path.
 */
export function LocationDescription({ locationId, value, onChange, readOnly, profile, mentionItems, upload }: LocationDescriptionProps) {
  const { t } = useLanguage();
  const editor = useRef<RichTextEditorHandle>(null);
  const chooser = useRef<HTMLInputElement>(null);
  const currentUser = profile ? { id: profile.id, name: profile.name || "Anonymous Writer", avatarUrl: profile.avatar_url ?? null } : undefined;

  const insertUploaded = async (file: File) => {
    const row = await upload(file);
    if (!row) return;
    const address = await createCharacterImageSignedUrl(row.file_path).catch(() => null);
    if (address) editor.current?.insertImage(address, row.file_path);
  };

  return (
    <PageSection title={t("world.entry.description_notes")}>
      <LazyRichTextEditor
        key={locationId}
        ref={editor}
        value={value}
        onChange={onChange}
        readOnly={readOnly}
        placeholder={t("world.entry.description_placeholder")}
        minHeight="380px"
        mentionItems={mentionItems}
        collaborationId={locationId}
        collaborationTable="world_elements"
        currentUser={currentUser}
        onOpenImagePicker={readOnly ? undefined : () => chooser.current?.click()}
        contentClassName="p-0 text-[0.9rem] leading-[1.6] text-[var(--text-primary)] border-0"
      />
      <input
        ref={chooser}
        type="file"
        accept="image/*"
        hidden
        data-description-image-chooser=""
        onChange={(event) => {
          const file = event.target.files?.[0];
          event.target.value = "";
          if (file) void insertUploaded(file);
        }}
      />
    </PageSection>
  );
}
