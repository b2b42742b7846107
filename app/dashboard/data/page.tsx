import { ModuleFrame } from "@/web/workspace";

export default function DataPage() {
  return <ModuleFrame module="data" />;
}
