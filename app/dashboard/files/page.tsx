import { ModuleFrame } from "@/web/workspace";

export default function FilesPage() {
  return <ModuleFrame module="files" />;
}
