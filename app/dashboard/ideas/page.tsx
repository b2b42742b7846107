import { ModuleFrame } from "@/web/workspace";

export default function IdeasPage() {
  return <ModuleFrame module="ideas" />;
}
