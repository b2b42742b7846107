import { ModuleFrame } from "@/web/workspace";

export default function ExportPage() {
  return <ModuleFrame module="export" />;
}
