import { ModuleFrame } from "@/web/workspace";

export default function ArcsPage() {
  return <ModuleFrame module="arcs" />;
}
