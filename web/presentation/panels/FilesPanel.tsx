"use client";

import { FileImage, FileText } from "lucide-react";
import type { FileRow } from "@/web/foundation/data";
import { groupDigits, kilobytes, type Translate } from "../derivations";
import { MODULE_STYLES } from "../modules";
import type { PanelProps } from "../panel-types";
import { EmptyCard, Frosted, Selectable } from "../parts";
import { useSignedImage } from "../useSignedImage";

const ACCENT = MODULE_STYLES.files.accent;

function isImage(file: FileRow): boolean {
  return typeof file.mime_type === "string" && file.mime_type.startsWith("image/");
}

function FileCard({ file, onSelect, t }: { file: FileRow; onSelect: (id: string) => void; t: Translate }) {
  const image = useSignedImage(isImage(file) ? file.file_path : null);
  const Icon = isImage(file) ? FileImage : FileText;
  return (
    <Frosted className="overflow-hidden">
      <Selectable id={file.id} onSelect={onSelect}>
        <span className="relative block aspect-[4/3] bg-[rgba(90,200,250,0.12)]">
          {image ? (
            <img src={image} alt="" className="absolute inset-0 size-full object-cover" />
          ) : (
            <span className="absolute inset-0 flex items-center justify-center" style={{ color: ACCENT }}>
              <Icon size={40} aria-hidden="true" />
            </span>
          )}
        </span>
        <span className="block p-4">
          <span className="block truncate font-semibold">{file.file_name}</span>
          <span className="block truncate text-xs opacity-65" data-file-facts="">
            {file.mime_type || t("view.common.file")} / {groupDigits(kilobytes(file.file_size))} KB
          </span>
        </span>
      </Selectable>
    </Frosted>
  );
}

export function FilesPanel({ state, onSelect, t }: PanelProps) {
  if (state.files.length === 0) return <EmptyCard icon={MODULE_STYLES.files.icon} title={t("view.empty.files")} t={t} />;
  return (
    <div className="grid grid-cols-1 gap-5 min-[600px]:grid-cols-2 min-[1536px]:grid-cols-4" data-view-panel="files">
      {state.files.map((file) => (
        <FileCard key={file.id} file={file} onSelect={onSelect} t={t} />
      ))}
    </div>
  );
}
